/*
 * Declares a callable function whose AdvancedDisplay list names W, which is no parameter.
 */
#pragma once
#include "AdvancedDisplayUnknownParameter.generated.h"

UCLASS()
class URelayCall : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable,
			  meta = (AdvancedDisplay = "F, W"))
	void Send(UObject* Target, float F = 0.0f, bool B = false);
};
