/*
 * Declares a reflected function whose only parameter has no name.
 */
#pragma once
#include "UnnamedParameter.generated.h"

UCLASS()
class UAnonymous : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Take(int32);
};
