#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/Player.h"
#include "NetConnection.generated.h"

class AActor;
class UActorChannel;
class UNetDriver;

enum EConnectionState : uint8
{
	// The client waits for the server's welcome; the server for the client's join.
	USOCK_Pending,
	// Logged in: actors replicate and remote calls flow.
	USOCK_Open,
	USOCK_Closed
};

// One peer of a net driver: the server on a client, one client on the server. Delivery is
// reliable and ordered: every packet carries a sequence number and the peer's last one received
// in order; packets not yet acknowledged are sent again.
UCLASS()
class UNetConnection : public UPlayer
{
	GENERATED_BODY()

public:
	UNetConnection(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The one message a packet without a sequence number may carry: the peer leaves.
	static constexpr uint8 GoodbyeBunchType = 9;

	UNetDriver* Driver = nullptr;
	// The peer's transport address ("127.0.0.1:7777").
	FString RemoteAddress;
	// The address and login options the client asked for ("?Name=Bob").
	FURL RequestURL;
	EConnectionState State = USOCK_Pending;

	UActorChannel* FindActorChannel(const AActor* Actor) const;
	UActorChannel* FindActorChannelByGuid(uint32 NetGUID) const;
	UActorChannel* CreateActorChannel(AActor* Actor, uint32 NetGUID);
	void CloseActorChannel(UActorChannel* Channel);
	const TArray<TObjectPtr<UActorChannel>>& GetActorChannels() const { return ActorChannels; }

	// Queues one message for the next packet.
	void SendBunch(const TArray<uint8>& Bunch);
	// Puts queued messages into packets and sends them, sends again what waits too long for an
	// acknowledgement, and acknowledges what came in.
	void FlushNet(double Now);
	// A packet from the peer: the messages of a packet next in order, in order; false when it is
	// malformed.
	bool ReceivedPacket(const uint8* Data, int32 Count, double Now, TArray<TArray<uint8>>& OutBunches);
	double GetLastReceiveTime() const { return LastReceiveTime; }
	// More messages wait than the peer's acknowledgements let go out.
	bool IsSaturated() const { return QueuedBunches.Num() > MaxQueuedBunches; }
	static constexpr int32 MaxQueuedBunches = 16384;
	void SetLastReceiveTime(double Now) { LastReceiveTime = Now; }

private:
	struct FSentPacket
	{
		uint32 Sequence = 0;
		TArray<uint8> Bytes;
	};
	void SendPacket(uint32 Sequence, const TArray<uint8>& Payload);

	UPROPERTY()
	TArray<TObjectPtr<UActorChannel>> ActorChannels;
	TMap<uint32, UActorChannel*> ChannelsByGuid;
	TMap<TWeakObjectPtr<AActor>, UActorChannel*> ChannelsByActor;

	TArray<TArray<uint8>> QueuedBunches;
	TArray<FSentPacket> Unacknowledged;
	uint32 OutSequence = 0;
	uint32 InSequence = 0;
	bool bAckDue = false;
	double LastResendTime = 0.0;
	double LastSendTime = 0.0;
	double LastReceiveTime = 0.0;
};
