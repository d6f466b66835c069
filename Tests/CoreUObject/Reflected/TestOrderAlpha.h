/*
 * Declares one empty reflected class, built third in the package's order.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TestOrderAlpha.generated.h"

UCLASS()
class UTestAlpha : public UObject
{
	GENERATED_BODY()
};
