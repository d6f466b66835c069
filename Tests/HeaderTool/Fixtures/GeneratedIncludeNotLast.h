/*
 * Includes the generated header first and CoreMinimal.h after it.
 */
#pragma once
#include "GeneratedIncludeNotLast.generated.h"
#include "CoreMinimal.h"

UCLASS()
class ULate : public UObject
{
	GENERATED_BODY()
};
