#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AnimationAsset.generated.h"

// Any animation asset a skeletal mesh can play.
UCLASS(Abstract)
class UAnimationAsset : public UObject
{
	GENERATED_BODY()

public:
	UAnimationAsset(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
