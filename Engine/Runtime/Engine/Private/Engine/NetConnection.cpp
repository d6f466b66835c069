/*
 * Gives one peer ordered, repeated delivery of messages over a transport that may lose packets.
 * SendBunch queues a message; FlushNet packs queued ones into numbered packets and keeps each
 * packet until the peer acknowledges it. ReceivedPacket takes numbered packets strictly in
 * sequence, forgets the acknowledged ones and returns the messages inside. Sequence 0 marks
 * packets outside this order, such as bare acknowledgements and goodbyes. The channel list and its
 * two lookup maps are changed together.
 */
#include "Engine/NetConnection.h"
#include "Engine/ActorChannel.h"
#include "Engine/NetDriver.h"
#include "GameFramework/Actor.h"
#include "Net/NetDriverWire.h"

using namespace UE::Net::Private;

namespace
{
// Packets sent and not yet acknowledged go again after this long; beyond this many, messages wait.
constexpr double ResendSeconds = 0.2;
// A quiet connection still says it is there this often, so that the peer's time limit holds.
constexpr double KeepAliveSeconds = 1.0;
constexpr int32 MaxUnacknowledged = 256;
}

UNetConnection::UNetConnection(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UActorChannel* UNetConnection::FindActorChannel(const AActor* Actor) const
{
	UActorChannel* const* Found = Actor ? ChannelsByActor.Find(const_cast<AActor*>(Actor)) : nullptr;
	return Found ? *Found : nullptr;
}

UActorChannel* UNetConnection::FindActorChannelByGuid(uint32 NetGUID) const
{
	UActorChannel* const* Found = ChannelsByGuid.Find(NetGUID);
	return Found ? *Found : nullptr;
}

UActorChannel* UNetConnection::CreateActorChannel(AActor* Actor, uint32 NetGUID)
{
	UActorChannel* Channel = NewObject<UActorChannel>(this);
	Channel->Actor = Actor;
	Channel->NetGUID = NetGUID;
	Channel->Connection = this;
	ActorChannels.Add(Channel);
	ChannelsByGuid.Add(NetGUID, Channel);
	ChannelsByActor.Add(Actor, Channel);
	return Channel;
}

void UNetConnection::CloseActorChannel(UActorChannel* Channel)
{
	if (Channel)
	{
		ChannelsByGuid.Remove(Channel->NetGUID);
		ChannelsByActor.Remove(Channel->Actor);
		ActorChannels.Remove(Channel);
	}
}

void UNetConnection::SendBunch(const TArray<uint8>& Bunch)
{
	if (State != USOCK_Closed)
	{
		QueuedBunches.Add(Bunch);
	}
}

// The header is the magic, the sequence and the last sequence received in order, 4 bytes each.
// InSequence is read at send time, so even a resent packet carries a fresh acknowledgement.
void UNetConnection::SendPacket(uint32 Sequence, const TArray<uint8>& Payload)
{
	FNetWriter Packet;
	Packet.WriteUInt32(PacketMagic);
	Packet.WriteUInt32(Sequence);
	Packet.WriteUInt32(InSequence);
	Packet.WriteBytes(Payload.GetData(), Payload.Num());
	Driver->LowLevelSend(RemoteAddress, Packet.Bytes.GetData(), Packet.Bytes.Num());
	LastSendTime = Driver->Time;
}

void UNetConnection::FlushNet(double Now)
{
	if (!Driver || State == USOCK_Closed)
	{
		return;
	}
	bool bSent = false;
	// All outstanding packets go again together, since the receiver discards whatever follows a
	// gap.
	if (!Unacknowledged.IsEmpty() && Now - LastResendTime >= ResendSeconds)
	{
		for (const FSentPacket& Sent : Unacknowledged)
		{
			SendPacket(Sent.Sequence, Sent.Bytes);
		}
		LastResendTime = Now;
		bSent = true;
	}
	constexpr int32 MaxPayload = UNetDriver::MaxPacketSize - PacketHeaderBytes;
	int32 Next = 0;
	while (Next < QueuedBunches.Num() && Unacknowledged.Num() < MaxUnacknowledged)
	{
		TArray<uint8> Payload;
		while (Next < QueuedBunches.Num())
		{
			const TArray<uint8>& Bunch = QueuedBunches[Next];
			if (Bunch.Num() + 2 > MaxPayload)
			{
				// Too large for any packet: it never goes.
				++Next;
				continue;
			}
			if (Payload.Num() + 2 + Bunch.Num() > MaxPayload)
			{
				break;
			}
			// The length goes low byte first: a bunch of 300 bytes is preceded by 44 and 1 and
			// takes 302 bytes of the payload.
			Payload.Add(static_cast<uint8>(Bunch.Num()));
			Payload.Add(static_cast<uint8>(Bunch.Num() >> 8));
			Payload.Append(Bunch);
			++Next;
		}
		if (Payload.IsEmpty())
		{
			break;
		}
		FSentPacket& Sent = Unacknowledged.Emplace_GetRef();
		Sent.Sequence = ++OutSequence;
		Sent.Bytes = MoveTemp(Payload);
		// The resend clock starts with the first outstanding packet; an old value could trigger a
		// resend on the very next flush.
		if (Unacknowledged.Num() == 1)
		{
			LastResendTime = Now;
		}
		SendPacket(Sent.Sequence, Sent.Bytes);
		bSent = true;
	}
	// Bunches that found no room among the unacknowledged packets stay queued in order.
	QueuedBunches.RemoveAt(0, Next);
	// Any packet sent above already carried the acknowledgement, so an empty one goes only when
	// nothing else did. Sequence 0 is neither stored nor acknowledged, which keeps two idle peers
	// from answering each other endlessly.
	if ((bAckDue || Now - LastSendTime >= KeepAliveSeconds) && !bSent)
	{
		SendPacket(0, TArray<uint8>());
	}
	bAckDue = false;
}

bool UNetConnection::ReceivedPacket(const uint8* Data, int32 Count, double Now, TArray<TArray<uint8>>& OutBunches)
{
	FNetReader Reader(Data, Count);
	const uint32 Magic = Reader.ReadUInt32();
	const uint32 Sequence = Reader.ReadUInt32();
	const uint32 Ack = Reader.ReadUInt32();
	if (Reader.IsError() || Magic != PacketMagic || Ack > OutSequence)
	{
		return false;
	}
	// Everything is parsed before any state changes, so a malformed packet leaves the connection
	// as it was.
	TArray<TArray<uint8>> Bunches;
	while (!Reader.AtEnd())
	{
		const int32 Length = Reader.ReadUInt16();
		const uint8* Bytes = Reader.ReadBytes(Length);
		if (!Bytes || Length == 0)
		{
			return false;
		}
		Bunches.Emplace(Bytes, Length);
	}
	// A packet without a sequence number carries only a goodbye.
	if (Sequence == 0 && !(Bunches.IsEmpty() || (Bunches.Num() == 1 && Bunches[0].Num() == 1 && Bunches[0][0] == GoodbyeBunchType)))
	{
		return false;
	}
	LastReceiveTime = Now;
	Unacknowledged.RemoveAll([Ack](const FSentPacket& Sent) { return Sent.Sequence <= Ack; });
	if (Sequence == 0)
	{
		OutBunches = MoveTemp(Bunches);
		return true;
	}
	// Duplicates are acknowledged too, because the earlier acknowledgement may have been lost.
	bAckDue = true;
	// With InSequence at 4 only packet 5 is taken; 4 or 6 yields no bunches but still returns
	// true.
	if (Sequence != InSequence + 1)
	{
		// Seen already, or ahead of a lost one that comes again.
		return true;
	}
	InSequence = Sequence;
	OutBunches = MoveTemp(Bunches);
	return true;
}
