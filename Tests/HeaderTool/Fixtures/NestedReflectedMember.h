/*
 * Puts a UPROPERTY in a plain struct nested in a reflected class.
 */
#pragma once
#include "NestedReflectedMember.generated.h"

UCLASS()
class UOuterClass : public UObject
{
	GENERATED_BODY()

	struct FInner
	{
		UPROPERTY()
		int32 Hidden = 0;
	};
};
