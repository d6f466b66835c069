/*
 * Declares a property as unsigned int, not a sized type.
 */
#pragma once
#include "PlainIntMember.generated.h"

UCLASS()
class UCounter : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	unsigned int Count = 0;
};
