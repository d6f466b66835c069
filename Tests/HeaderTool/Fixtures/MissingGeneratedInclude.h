/*
 * Declares a reflected class without including its own generated header.
 */
#pragma once
#include "CoreMinimal.h"

UCLASS()
class UForgotten : public UObject
{
	GENERATED_BODY()
};
