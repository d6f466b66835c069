#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundBase.generated.h"

// A sound that can be played: the base of every sound asset.
UCLASS(Abstract)
class USoundBase : public UObject
{
	GENERATED_BODY()

public:
	virtual bool IsLooping() const { return false; }
};
