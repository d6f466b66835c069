/*
 * Declares a structure and an enumeration without a class; the structure names the record.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TestOrderGamma.generated.h"

USTRUCT()
struct FTestGamma
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Value = 0;
};

UENUM()
enum class ETestGammaKind : uint8
{
	First,
	Second
};
