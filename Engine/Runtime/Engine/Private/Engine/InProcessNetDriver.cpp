/*
 * Carries packets between net drivers of one process through memory instead of sockets.
 * InitTransport enters a driver in a shared map under its address; a send looks up the receiver
 * there and puts the bytes in its inbox, which PollTransport later hands to ReceivedRawPacket.
 * ShutdownTransport takes the entry out again. The map, the client numbering and the loss setting
 * are shared by all drivers.
 */
#include "Engine/InProcessNetDriver.h"

namespace
{
TMap<FString, UInProcessNetDriver*>& Drivers()
{
	static TMap<FString, UInProcessNetDriver*> Map;
	return Map;
}

// Servers are found by port alone: "127.0.0.1:7777", "localhost:7777" and "[::1]:7777" meet.
FString KeyOf(const FString& Address)
{
	FString Host;
	FString Port;
	// "client3:1" stays as it is, since clients all use port 1 and would otherwise share one key.
	return Address.Split(TEXT(":"), &Host, &Port, ESearchCase::IgnoreCase, ESearchDir::FromEnd) && !Host.StartsWith(TEXT("client"))
			   ? TEXT("server:") + Port
			   : Address;
}

int32 NextClientNumber = 1;
int32 LossEveryNth = 0;
int32 SentCount = 0;
}

void UInProcessNetDriver::SetDatagramLoss(int32 EveryNth)
{
	// With 3, the third, sixth and ninth sends after this call are lost; 0 or less turns loss off.
	LossEveryNth = FMath::Max(EveryNth, 0);
	SentCount = 0;
}

UInProcessNetDriver::UInProcessNetDriver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

// The map holds raw pointers, so the entry must go before the object does.
UInProcessNetDriver::~UInProcessNetDriver() { ShutdownTransport(); }

bool UInProcessNetDriver::InitTransport(bool bListen, const FURL& URL, FString& Error)
{
	Address = bListen ? FString::Printf(TEXT("127.0.0.1:%d"), ListenPort) : FString::Printf(TEXT("client%d:1"), NextClientNumber++);
	if (Drivers().Contains(KeyOf(Address)))
	{
		Error = FString::Printf(TEXT("%s is taken"), *Address);
		// An empty address marks the driver as unregistered, so sends and shutdown skip the map.
		Address.Empty();
		return false;
	}
	Drivers().Add(KeyOf(Address), this);
	return true;
}

void UInProcessNetDriver::SendDatagram(const FString& FromAddress, const FString& ToAddress, const TArray<uint8>& Data)
{
	if (UInProcessNetDriver** Found = Drivers().Find(KeyOf(ToAddress)))
	{
		(*Found)->Inbox.Add(FDatagram{FromAddress, Data});
	}
}

void UInProcessNetDriver::LowLevelSend(const FString& ToAddress, const uint8* Data, int32 Count)
{
	if (!Address.IsEmpty() && !(LossEveryNth > 0 && ++SentCount % LossEveryNth == 0))
	{
		SendDatagram(Address, ToAddress, TArray<uint8>(Data, Count));
	}
}

void UInProcessNetDriver::PollTransport()
{
	// What arrives while these are handled waits for the next receive.
	TArray<FDatagram> Received = MoveTemp(Inbox);
	Inbox.Reset();
	for (const FDatagram& Datagram : Received)
	{
		ReceivedRawPacket(Datagram.From, Datagram.Data.GetData(), Datagram.Data.Num());
	}
}

void UInProcessNetDriver::ShutdownTransport()
{
	if (!Address.IsEmpty())
	{
		UInProcessNetDriver** Found = Drivers().Find(KeyOf(Address));
		if (Found && *Found == this)
		{
			Drivers().Remove(KeyOf(Address));
		}
		Address.Empty();
	}
	Inbox.Reset();
}
