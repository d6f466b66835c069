/*
 * A vertical box child's slot, with nothing beyond a constructor added to UBoxSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/BoxSlot.h"
#include "VerticalBoxSlot.generated.h"

UCLASS()
class UVerticalBoxSlot : public UBoxSlot
{
	GENERATED_BODY()

public:
	UVerticalBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
