/*
 * Declares a multicast call with its body in the class.
 */
#pragma once
#include "RemoteCallWithBody.generated.h"

UCLASS()
class UShouter : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(NetMulticast, Reliable)
	void MulticastShout() {}
};
