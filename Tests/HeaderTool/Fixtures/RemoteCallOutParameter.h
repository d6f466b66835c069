/*
 * Declares a server call taking its parameter by non-const reference.
 */
#pragma once
#include "RemoteCallOutParameter.generated.h"

UCLASS()
class UFetcher : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(Server, Reliable)
	void ServerFetch(int32& Count);
};
