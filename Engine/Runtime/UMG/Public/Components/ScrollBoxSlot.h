/*
 * A scroll box child's slot, with nothing beyond a constructor added to UBoxSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/BoxSlot.h"
#include "ScrollBoxSlot.generated.h"

UCLASS()
class UScrollBoxSlot : public UBoxSlot
{
	GENERATED_BODY()

public:
	UScrollBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
