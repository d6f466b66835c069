#pragma once

#include "CoreMinimal.h"

// A player's id with an online service.
class FUniqueNetId
{
public:
	explicit FUniqueNetId(const FString& InText) : Text(InText) {}
	const FString& ToString() const { return Text; }

private:
	FString Text;
};

using FUniqueNetIdPtr = TSharedPtr<const FUniqueNetId>;
