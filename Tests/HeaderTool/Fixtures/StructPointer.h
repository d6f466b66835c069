/*
 * Declares a property that points to a struct, not an object.
 */
#pragma once
#include "StructPointer.generated.h"

UCLASS()
class UPointing : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	FVector* Where = nullptr;
};
