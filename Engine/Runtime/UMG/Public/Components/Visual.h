#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Visual.generated.h"

// The base of widgets and their slots.
UCLASS(Abstract, DefaultToInstanced)
class UVisual : public UObject
{
	GENERATED_BODY()

public:
	UVisual(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
