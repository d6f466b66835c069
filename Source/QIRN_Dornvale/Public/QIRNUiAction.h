#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "QIRNUiAction.generated.h"

// A button's click as an object: a button's click event calls Fire by name, which runs the
// callable. Its owner widget holds it, as its outer and in one of its action lists.
UCLASS()
class UQIRNUiAction : public UObject
{
	GENERATED_BODY()

public:
	TFunction<void()> Callback;

	// Runs the callable when one is set.
	UFUNCTION()
	void Fire();
};
