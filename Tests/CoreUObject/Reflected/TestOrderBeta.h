/*
 * Declares two empty reflected classes; the first one gives the record its name.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TestOrderBeta.generated.h"

UCLASS()
class UTestBeta : public UObject
{
	GENERATED_BODY()
};

UCLASS()
class UTestBetaSecond : public UObject
{
	GENERATED_BODY()
};
