#pragma once

#include "CoreMinimal.h"

class UObject;

// A sound a widget plays (its resource is a sound asset); empty: nothing plays.
struct FSlateSound
{
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

private:
	UObject* ResourceObject = nullptr;
};
