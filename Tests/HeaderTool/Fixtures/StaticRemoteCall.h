/*
 * Declares a static server call, which has no object to go through.
 */
#pragma once
#include "StaticRemoteCall.generated.h"

UCLASS()
class UStaticCaller : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(Server, Reliable)
	static void ServerEveryone();
};
