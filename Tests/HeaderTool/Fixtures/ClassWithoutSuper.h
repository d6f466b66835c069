/*
 * Declares a reflected class that names no base class.
 */
#pragma once
#include "ClassWithoutSuper.generated.h"

UCLASS()
class UAlone
{
	GENERATED_BODY()
};
