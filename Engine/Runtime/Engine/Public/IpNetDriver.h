#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "IpNetDriver.generated.h"

class FSocket;

// The net driver between machines: UDP datagrams through the socket subsystem. A server binds
// its listen port on every adapter; a client binds any free port and talks to the server's address.
UCLASS()
class UIpNetDriver : public UNetDriver
{
	GENERATED_BODY()

public:
	UIpNetDriver(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	~UIpNetDriver() override;

	// How many ports, from the one asked for, a server tries to bind.
	int32 MaxPortCountToTry = 512;

protected:
	bool InitTransport(bool bListen, const FURL& URL, FString& Error) override;
	void LowLevelSend(const FString& Address, const uint8* Data, int32 Count) override;
	void PollTransport() override;
	void ShutdownTransport() override;

private:
	FSocket* Socket = nullptr;
};
