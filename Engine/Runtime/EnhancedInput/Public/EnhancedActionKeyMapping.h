#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectPtr.h"

class UInputAction;

// One key bound to an action.
struct FEnhancedActionKeyMapping
{
	TObjectPtr<const UInputAction> Action;
	FKey Key;
};
