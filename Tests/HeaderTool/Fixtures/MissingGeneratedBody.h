/*
 * Declares a reflected class that has no GENERATED_BODY line.
 */
#pragma once
#include "MissingGeneratedBody.generated.h"

UCLASS()
class UNoBody : public UObject
{
public:
	int32 Value = 0;
};
