/*
 * Declares a property that is a reference to an FString.
 */
#pragma once
#include "ReferenceMember.generated.h"

UCLASS()
class UReferrer : public UObject
{
	GENERATED_BODY()

	UPROPERTY()
	FString& Name;
};
