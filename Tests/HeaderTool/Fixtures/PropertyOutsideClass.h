/*
 * Puts a UPROPERTY in a class not marked with UCLASS.
 */
#pragma once
#include "PropertyOutsideClass.generated.h"

class FPlain
{
	UPROPERTY()
	int32 Value = 0;
};
