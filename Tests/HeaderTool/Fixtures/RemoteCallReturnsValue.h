/*
 * Declares a reliable server call that returns an int32.
 */
#pragma once
#include "RemoteCallReturnsValue.generated.h"

UCLASS()
class UAsker : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(Server, Reliable)
	int32 ServerAsk();
};
