/*
 * A reflected bit-field member two bits wide, which the tool must reject.
 */
#pragma once
#include "WideBitfield.generated.h"

UCLASS()
class UPacked : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	uint8 bTwoBits : 2;
};
