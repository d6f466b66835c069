/*
 * Runs both ends of a networked game over a transport supplied by a subclass. A client sends a
 * hello, the server answers with a welcome naming its map, the client sends a join once
 * SetClientWorld is called, and the server then spawns a controller and marks the connection open.
 * TickDispatch advances the clock, receives packets and closes silent peers; TickFlush replicates
 * actors to open clients and sends what is queued. Connections are found by address, and closing
 * an open one on the server also removes its player.
 */
#include "Engine/NetDriver.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetDriverWire.h"

using namespace UE::Net::Private;

UNetDriver::UNetDriver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

bool UNetDriver::InitListen(UWorld* InWorld, const FURL& ListenURL, FString& Error)
{
	World = InWorld;
	bServer = true;
	const int32 Port = FCString::Atoi(ListenURL.GetOption(TEXT("Port="), TEXT("0")));
	// The Port option wins, then the URL's own port, then DefaultPort: ?Port=70000 with a URL port
	// of 7780 gives 7780. It must be settled before InitTransport, which may build its address
	// from it.
	ListenPort = Port > 0 && Port < 65536 ? Port : (ListenURL.Port > 0 ? ListenURL.Port : DefaultPort);
	if (!InitTransport(true, ListenURL, Error))
	{
		NetLog(FString::Printf(TEXT("cannot listen: %s"), *Error));
		return false;
	}
	NetLog(FString::Printf(TEXT("listening on port %d"), ListenPort));
	return true;
}

bool UNetDriver::InitConnect(const FURL& ConnectURL, FString& Error)
{
	bServer = false;
	if (!InitTransport(false, ConnectURL, Error))
	{
		return false;
	}
	ServerAddress = FString::Printf(TEXT("%s:%d"), *ConnectURL.Host, ConnectURL.Port > 0 ? ConnectURL.Port : DefaultPort);
	ServerConnectionObject = CreateConnection(ServerAddress);
	ServerConnection = ServerConnectionObject;
	ServerConnection->RequestURL = ConnectURL;
	// The timeout runs from now, even if the driver's clock is already well advanced.
	ServerConnection->SetLastReceiveTime(Time);
	FNetWriter Hello;
	Hello.WriteUInt16(ProtocolVersion);
	Hello.WriteString(ConnectURL.OptionsString());
	ServerConnection->SendBunch(FramedBunch(Bunch_Hello, Hello));
	// The hello leaves as packet 1, the only one a server accepts from an unknown address.
	ServerConnection->FlushNet(Time);
	return true;
}

void UNetDriver::SetClientWorld(UWorld* InWorld)
{
	World = InWorld;
	// Only a pending connection joins, so setting another world later doesn't send a second join.
	if (ServerConnection && ServerConnection->State == USOCK_Pending)
	{
		ServerConnection->SendBunch(FramedBunch(Bunch_Join, FNetWriter()));
		ServerConnection->State = USOCK_Open;
		ServerConnection->FlushNet(Time);
		NetLog(FString::Printf(TEXT("joined %s"), InWorld ? *InWorld->GetMapName() : TEXT("")));
	}
}

void UNetDriver::Shutdown()
{
	if (!bServer && ServerConnection && ServerConnection->State == USOCK_Open && World)
	{
		const AGameStateBase* GameState = World->GetGameState();
		NetLog(FString::Printf(TEXT("left at server time %.1f"), GameState ? GameState->GetServerWorldTimeSeconds() : 0.0));
	}
	// The goodbye goes out directly instead of through the resend store, since nobody will be left
	// to repeat it. Its 15 bytes are the magic, sequence 0, acknowledgement 0, length 1 and the
	// type, the only content that ReceivedPacket accepts under sequence 0.
	FNetWriter Bye;
	Bye.WriteUInt32(PacketMagic);
	Bye.WriteUInt32(0);
	Bye.WriteUInt32(0);
	Bye.WriteUInt16(1);
	Bye.WriteUInt8(Bunch_Bye);
	for (UNetConnection* Connection : ClientConnections)
	{
		if (Connection && Connection->State != USOCK_Closed)
		{
			LowLevelSend(Connection->RemoteAddress, Bye.Bytes.GetData(), Bye.Bytes.Num());
		}
	}
	if (ServerConnection && ServerConnection->State != USOCK_Closed)
	{
		LowLevelSend(ServerConnection->RemoteAddress, Bye.Bytes.GetData(), Bye.Bytes.Num());
		// Setting the state directly avoids CloseConnection, which would report the connection as
		// lost.
		ServerConnection->State = USOCK_Closed;
	}
	// A copy is walked because CloseConnection removes entries from the list. World must still be
	// set here, or the players' actors would not be destroyed.
	for (UNetConnection* Connection : TArray<TObjectPtr<UNetConnection>>(ClientConnections))
	{
		CloseConnection(Connection);
	}
	ShutdownTransport();
	World = nullptr;
}

UNetConnection* UNetDriver::CreateConnection(const FString& Address)
{
	UNetConnection* Connection = NewObject<UNetConnection>(this);
	Connection->Driver = this;
	Connection->RemoteAddress = Address;
	ConnectionsByAddress.Add(Address, Connection);
	return Connection;
}

void UNetDriver::CloseConnection(UNetConnection* Connection)
{
	if (!Connection)
	{
		return;
	}
	// Only a connection that had joined has a player to remove, so the state is read before it
	// changes.
	const bool bWasOpen = Connection->State == USOCK_Open;
	Connection->State = USOCK_Closed;
	// From here on, packets from this address count as coming from a stranger and need a new
	// hello.
	ConnectionsByAddress.Remove(Connection->RemoteAddress);
	if (Connection == ServerConnection)
	{
		bConnectionLost = true;
		NetLog(TEXT("connection to the server closed"));
		return;
	}
	ClientConnections.Remove(Connection);
	// The player leaves: its controller (and with it the player state) and its pawn go.
	APlayerController* Controller = Connection->PlayerController;
	Connection->PlayerController = nullptr;
	if (bWasOpen && Controller && IsValid(Controller) && World && !World->bIsTearingDown)
	{
		NetLog(FString::Printf(TEXT("%s left"), *PlayerNameOf(Controller)));
		// The pawn goes first, while the controller can still name it.
		if (APawn* Pawn = Controller->GetPawn())
		{
			Pawn->Destroy();
		}
		Controller->Destroy();
	}
}

void UNetDriver::ReceivedRawPacket(const FString& FromAddress, const uint8* Data, int32 Count)
{
	if (!Data || Count < 12 || Count > MaxPacketSize)
	{
		Drop();
		return;
	}
	UNetConnection* const* Found = ConnectionsByAddress.Find(FromAddress);
	UNetConnection* Connection = Found ? *Found : nullptr;
	const bool bNewConnection = !Connection;
	if (bNewConnection)
	{
		// Only the first packet of a client's login opens a connection.
		FNetReader Peek(Data, Count);
		// The peek covers 15 bytes: the 12-byte header, the first bunch's length and its type.
		const uint32 Magic = Peek.ReadUInt32();
		const uint32 Sequence = Peek.ReadUInt32();
		Peek.ReadUInt32();
		Peek.ReadUInt16();
		const uint8 FirstType = Peek.ReadUInt8();
		if (!bServer || Peek.IsError() || Magic != PacketMagic || Sequence != 1 || FirstType != Bunch_Hello ||
			ClientConnections.Num() >= MaxClientConnections || !World)
		{
			Drop();
			return;
		}
		Connection = CreateConnection(FromAddress);
		ClientConnections.Add(Connection);
	}
	TArray<TArray<uint8>> Bunches;
	if (!Connection->ReceivedPacket(Data, Count, Time, Bunches))
	{
		Drop();
		// A connection opened for a packet that then fails to parse is closed again, so it doesn't
		// hold a client slot.
		if (bNewConnection)
		{
			CloseConnection(Connection);
		}
		return;
	}
	for (const TArray<uint8>& Bunch : Bunches)
	{
		// A goodbye or a refused login can close the connection midway; the bunches after it are
		// ignored.
		if (Connection->State == USOCK_Closed)
		{
			break;
		}
		ProcessBunch(Connection, Bunch);
	}
}

void UNetDriver::ProcessBunch(UNetConnection* Connection, const TArray<uint8>& Bunch)
{
	if (Bunch.IsEmpty())
	{
		Drop();
		return;
	}
	// The first byte is the type, so the handlers read only what follows it.
	FNetReader Reader(Bunch.GetData() + 1, Bunch.Num() - 1);
	switch (Bunch[0])
	{
	case Bunch_Hello:
		ReceiveHello(Connection, Reader);
		break;
	case Bunch_Welcome:
		ReceiveWelcome(Reader);
		break;
	case Bunch_Join:
		ReceiveJoin(Connection);
		break;
	case Bunch_Open:
		ReceiveOpen(Connection, Reader);
		break;
	case Bunch_State:
		ReceiveState(Connection, Reader);
		break;
	case Bunch_Close:
		ReceiveClose(Reader);
		break;
	case Bunch_RemoteCall:
		ReceiveRemoteCall(Connection, Reader);
		break;
	case Bunch_Travel:
	{
		const FString URL = Reader.ReadString(MaxOptionsBytes);
		if (bServer || Reader.IsError() || URL.IsEmpty())
		{
			Drop();
			break;
		}
		// The URL is only stored, so no travel starts while packets are being handled.
		ServerTravelURL = URL;
		break;
	}
	case Bunch_Bye:
		CloseConnection(Connection);
		break;
	default:
		Drop();
		break;
	}
}

void UNetDriver::ReceiveHello(UNetConnection* Connection, FNetReader& Reader)
{
	const uint16 Version = Reader.ReadUInt16();
	const FString Options = Reader.ReadString(MaxOptionsBytes);
	if (!bServer || !Connection->RequestURL.Op.IsEmpty())
	{
		// Logged in already: a second hello changes nothing.
		Drop();
		return;
	}
	if (Reader.IsError() || Version != ProtocolVersion || !World)
	{
		Drop();
		CloseConnection(Connection);
		return;
	}
	// The question mark makes FURL read the text as options: Name=Ann becomes ?Name=Ann.
	Connection->RequestURL = FURL(Options.StartsWith(TEXT("?")) ? Options : TEXT("?") + Options);
	// The server decides the map, so one parsed from the client's text is discarded.
	Connection->RequestURL.Map.Empty();
	// Marks the hello as taken even without options.
	Connection->RequestURL.AddOption(TEXT("NetLogin"));
	FNetWriter Welcome;
	Welcome.WriteString(World->GetMapName());
	Connection->SendBunch(FramedBunch(Bunch_Welcome, Welcome));
}

void UNetDriver::ReceiveWelcome(FNetReader& Reader)
{
	const FString Map = Reader.ReadString(MaxNameBytes);
	if (bServer || Reader.IsError() || Map.IsEmpty() || HasServerMap())
	{
		Drop();
		return;
	}
	ServerMapName = Map;
}

void UNetDriver::ReceiveJoin(UNetConnection* Connection)
{
	// A join counts once and only after a hello, which leaves at least one option in RequestURL.
	if (!bServer || Connection->State != USOCK_Pending || Connection->RequestURL.Op.IsEmpty() || !World)
	{
		Drop();
		return;
	}
	FURL LoginURL = Connection->RequestURL;
	// The marker is the driver's own and must not reach the login as a player option.
	LoginURL.Op.Remove(TEXT("NetLogin"));
	FString Error;
	APlayerController* Controller = World->SpawnPlayActor(Connection, ROLE_AutonomousProxy, LoginURL, FUniqueNetIdRepl(), Error);
	if (!Controller)
	{
		CloseConnection(Connection);
		return;
	}
	Controller->NetConnection = Connection;
	// Opening the connection is what lets TickFlush replicate actors to this client.
	Connection->State = USOCK_Open;
	NetLog(FString::Printf(TEXT("%s logged in"), *PlayerNameOf(Controller)));
}

void UNetDriver::ServerTravel(const FString& URL)
{
	for (UNetConnection* Connection : ClientConnections)
	{
		SendClientTravel(Connection, URL);
	}
}

void UNetDriver::SendClientTravel(UNetConnection* Connection, const FString& URL)
{
	if (!Connection || Connection->State == USOCK_Closed)
	{
		return;
	}
	FNetWriter Body;
	Body.WriteString(URL);
	Connection->SendBunch(FramedBunch(Bunch_Travel, Body));
	// Flushed at once so that the message need not wait for the next TickFlush.
	Connection->FlushNet(Time);
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
	// Negative steps are ignored so that the clock, on which resends and timeouts depend, never
	// runs backwards.
	Time += FMath::Max(0.0f, DeltaSeconds);
	// Polling comes before the timeout checks, so a peer whose packets were waiting has its
	// receive time renewed first.
	PollTransport();
	FinishOpenedActors();
	for (UNetConnection* Connection : TArray<TObjectPtr<UNetConnection>>(ClientConnections))
	{
		if (Connection && Time - Connection->GetLastReceiveTime() > ConnectionTimeoutSeconds)
		{
			CloseConnection(Connection);
		}
	}
	if (ServerConnection && ServerConnection->State != USOCK_Closed && Time - ServerConnection->GetLastReceiveTime() > ConnectionTimeoutSeconds)
	{
		CloseConnection(ServerConnection);
	}
}

void UNetDriver::TickFlush(float DeltaSeconds)
{
	// Updates are queued before the flush below so that they can leave in the same tick. Pending
	// clients get no actors but are still flushed, or their welcome would not go out.
	for (UNetConnection* Connection : TArray<TObjectPtr<UNetConnection>>(ClientConnections))
	{
		if (Connection && Connection->State == USOCK_Open && World && !World->bIsTearingDown)
		{
			ReplicateActors(Connection);
		}
	}
	for (UNetConnection* Connection : TArray<TObjectPtr<UNetConnection>>(ClientConnections))
	{
		if (Connection && Connection->State != USOCK_Closed)
		{
			Connection->FlushNet(Time);
			// A client that acknowledges nothing while it keeps talking is let go before its
			// backlog grows without bound.
			if (Connection->IsSaturated())
			{
				CloseConnection(Connection);
			}
		}
	}
	if (ServerConnection && ServerConnection->State != USOCK_Closed)
	{
		ServerConnection->FlushNet(Time);
	}
	// Now and then the ids of actors that are gone are forgotten.
	if (++FlushCount % 256 == 0)
	{
		// Both directions of the id mapping are swept, and removing through the iterator keeps the
		// walk valid.
		for (auto It = GuidToActor.CreateIterator(); It; ++It)
		{
			if (!It->Value.IsValid())
			{
				It.RemoveCurrent();
			}
		}
		for (auto It = ActorToGuid.CreateIterator(); It; ++It)
		{
			if (!It->Key.IsValid())
			{
				It.RemoveCurrent();
			}
		}
	}
}
