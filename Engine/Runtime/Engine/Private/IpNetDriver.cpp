#include "IpNetDriver.h"
#include "SocketSubsystem.h"

namespace
{
// Datagrams read in one frame at most, so a flood cannot hold the frame.
constexpr int32 MaxDatagramsPerFrame = 4096;

// "a.b.c.d:port" as an address; "localhost" is the loopback address.
bool ParseAddress(const FString& Text, FInternetAddr& OutAddr)
{
	FString Host;
	FString Port;
	if (!Text.Split(TEXT(":"), &Host, &Port, ESearchCase::IgnoreCase, ESearchDir::FromEnd))
	{
		return false;
	}
	if (Host == TEXT("localhost"))
	{
		Host = TEXT("127.0.0.1");
	}
	const int32 PortNumber = FCString::Atoi(*Port);
	if (!OutAddr.SetIp(*Host) || PortNumber <= 0 || PortNumber > 65535)
	{
		return false;
	}
	OutAddr.SetPort(PortNumber);
	return true;
}
}

UIpNetDriver::UIpNetDriver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UIpNetDriver::~UIpNetDriver() { ShutdownTransport(); }

bool UIpNetDriver::InitTransport(bool bListen, const FURL& URL, FString& Error)
{
	ISocketSubsystem* Sockets = ISocketSubsystem::Get();
	if (!bListen)
	{
		FInternetAddr Server;
		if (!ParseAddress(FString::Printf(TEXT("%s:%d"), *URL.Host, URL.Port > 0 ? URL.Port : DefaultPort), Server))
		{
			Error = FString::Printf(TEXT("not an address: %s"), *URL.Host);
			return false;
		}
	}
	Socket = Sockets ? Sockets->CreateSocket(FName(TEXT("DGram")), TEXT("net driver")) : nullptr;
	if (!Socket)
	{
		Error = TEXT("no socket");
		return false;
	}
	// A server whose port is taken tries the ports after it, as far as MaxPortCountToTry.
	const int32 Tries = bListen ? MaxPortCountToTry : 1;
	bool bBound = false;
	for (int32 Offset = 0; Offset < Tries && !bBound && (!bListen || ListenPort + Offset <= 65535); ++Offset)
	{
		bBound = Socket->Bind(FInternetAddr(0, bListen ? ListenPort + Offset : 0));
	}
	if (!bBound)
	{
		Error = FString::Printf(TEXT("cannot bind port %d"), bListen ? ListenPort : 0);
		ShutdownTransport();
		return false;
	}
	if (bListen)
	{
		ListenPort = Socket->GetPortNo();
	}
	return true;
}

void UIpNetDriver::LowLevelSend(const FString& Address, const uint8* Data, int32 Count)
{
	FInternetAddr Destination;
	int32 Sent = 0;
	if (Socket && ParseAddress(Address, Destination))
	{
		Socket->SendTo(Data, Count, Sent, Destination);
	}
}

void UIpNetDriver::PollTransport()
{
	// One byte more than a packet may hold, so an oversized datagram is seen as such.
	uint8 Buffer[MaxPacketSize + 1];
	for (int32 Index = 0; Socket && Index < MaxDatagramsPerFrame; ++Index)
	{
		int32 Read = 0;
		FInternetAddr Source;
		if (!Socket->RecvFrom(Buffer, sizeof(Buffer), Read, Source))
		{
			break;
		}
		ReceivedRawPacket(Source.ToString(true), Buffer, Read);
	}
}

void UIpNetDriver::ShutdownTransport()
{
	if (Socket)
	{
		ISocketSubsystem::Get()->DestroySocket(Socket);
		Socket = nullptr;
	}
}
