/*
 * Gives rows their own slot class; its settings come from UBoxSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/BoxSlot.h"
#include "HorizontalBoxSlot.generated.h"

UCLASS()
class UHorizontalBoxSlot : public UBoxSlot
{
	GENERATED_BODY()

public:
	UHorizontalBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
