/*
 * Declares a class with one known specifier, Abstract, and one invented.
 */
#pragma once
#include "UnknownClassSpecifier.generated.h"

UCLASS(Abstract, Bogus)
class UOdd : public UObject
{
	GENERATED_BODY()
};
