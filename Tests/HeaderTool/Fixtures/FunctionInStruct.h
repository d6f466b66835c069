/*
 * Declares a reflected struct with a UFUNCTION among its members.
 */
#pragma once
#include "FunctionInStruct.generated.h"

USTRUCT()
struct FRecord
{
	GENERATED_BODY()

	UFUNCTION()
	void Call();
};
