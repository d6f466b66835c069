/*
 * Declares a property whose container type is a TSet.
 */
#pragma once
#include "UnsupportedContainer.generated.h"

UCLASS()
class USetHolder : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	TSet<int32> Numbers;
};
