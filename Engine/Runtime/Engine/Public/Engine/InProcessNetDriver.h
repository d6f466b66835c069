#pragma once

#include "CoreMinimal.h"
#include "Engine/NetDriver.h"
#include "InProcessNetDriver.generated.h"

// A net driver whose datagrams stay in this process: a server and its clients in several game
// instances of one process, for tests. A datagram sent in one frame is received by its driver's
// next receive, in the order sent, so a run is the same every time. Servers are reached by
// "127.0.0.1:<port>" (or any host with that port); datagrams to nobody are lost, as over UDP.
UCLASS()
class UInProcessNetDriver : public UNetDriver
{
	GENERATED_BODY()

public:
	UInProcessNetDriver(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	~UInProcessNetDriver() override;

	// Delivers a datagram to the driver at the address as if a peer at FromAddress had sent it.
	static void SendDatagram(const FString& FromAddress, const FString& ToAddress, const TArray<uint8>& Data);
	// This driver's own address.
	const FString& GetAddress() const { return Address; }
	// Loses every Nth datagram sent from now on, as a bad network would (0 loses none).
	static void SetDatagramLoss(int32 EveryNth);

protected:
	bool InitTransport(bool bListen, const FURL& URL, FString& Error) override;
	void LowLevelSend(const FString& ToAddress, const uint8* Data, int32 Count) override;
	void PollTransport() override;
	void ShutdownTransport() override;

private:
	struct FDatagram
	{
		FString From;
		TArray<uint8> Data;
	};
	FString Address;
	TArray<FDatagram> Inbox;
};
