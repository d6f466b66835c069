/*
 * Declares a property whose specifiers span two lines, SaveGame on the second.
 */
#pragma once
#include "UnknownPropertySpecifier.generated.h"

UCLASS()
class USaver : public UObject
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere,
		SaveGame)
	int32 Kept = 0;
};
