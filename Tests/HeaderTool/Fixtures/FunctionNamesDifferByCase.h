/*
 * Declares two reflected functions whose names differ only by case.
 */
#pragma once
#include "FunctionNamesDifferByCase.generated.h"

UCLASS()
class UTwice : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Fire();

	UFUNCTION()
	void fire();
};
