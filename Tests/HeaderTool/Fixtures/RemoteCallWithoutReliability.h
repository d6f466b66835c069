/*
 * Declares a client call marked neither Reliable nor Unreliable.
 */
#pragma once
#include "RemoteCallWithoutReliability.generated.h"

UCLASS()
class UTeller : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(Client)
	void ClientTell(bool bKill);
};
