#include "Engine/NetDriver.h"
#include "Components/ActorComponent.h"
#include "Engine/ActorChannel.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerState.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "GameFramework/Actor.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetBuffer.h"
#include "Net/UnrealNetwork.h"
#include "UObject/UnrealType.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint16 ProtocolVersion = 1;
// A client that sends nothing for this long is gone; a server that never answers too.
constexpr double ConnectionTimeoutSeconds = 20.0;
constexpr int32 MaxClientConnections = 32;
constexpr int32 MaxArrayElements = 4096;
constexpr int32 MaxOptionsBytes = 1024;
constexpr int32 MaxNameBytes = 1024;

enum EBunchType : uint8
{
	Bunch_Hello = 1,
	Bunch_Welcome,
	Bunch_Join,
	Bunch_Open,
	Bunch_State,
	Bunch_Close,
	Bunch_RemoteCall,
	Bunch_Travel,
	Bunch_Bye = UNetConnection::GoodbyeBunchType
};

enum EObjectRef : uint8
{
	Ref_None,
	Ref_Actor,
	Ref_Component,
	Ref_Path
};

// With -NetLog on the command line, logins, leaving and the actors a client opens are printed.
void NetLog(const FString& Line)
{
	static const bool bEnabled = FParse::Param(FCommandLine::Get(), TEXT("NetLog"));
	if (bEnabled)
	{
		std::printf("net: %s\n", TCHAR_TO_UTF8(*Line));
		std::fflush(stdout);
	}
}

const TCHAR* RoleName(ENetRole Role)
{
	switch (Role)
	{
	case ROLE_SimulatedProxy:
		return TEXT("SimulatedProxy");
	case ROLE_AutonomousProxy:
		return TEXT("AutonomousProxy");
	case ROLE_Authority:
		return TEXT("Authority");
	default:
		return TEXT("None");
	}
}

FString PlayerNameOf(const APlayerController* Controller)
{
	return Controller && Controller->PlayerState ? Controller->PlayerState->GetPlayerName() : FString(TEXT("a player"));
}

bool IsVectorStruct(const UScriptStruct* Struct) { return Struct == TBaseStructure<FVector>::Get(); }
bool IsRotatorStruct(const UScriptStruct* Struct) { return Struct == TBaseStructure<FRotator>::Get(); }

// Whether a value of the property can travel; others are left out on both sides alike.
bool IsReplicable(const FProperty* Property)
{
	if (!Property || Property->ArrayDim != 1)
	{
		return false;
	}
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		return IsReplicable(Array->Inner);
	}
	return CastField<FBoolProperty>(Property) || CastField<FNumericProperty>(Property) || CastField<FEnumProperty>(Property) ||
		   CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property) ||
		   CastField<FObjectPropertyBase>(Property) || CastField<FStructProperty>(Property);
}

// One property value in its own zero-initialised, aligned storage.
class FScopedValue
{
public:
	explicit FScopedValue(const FProperty* InProperty) : Property(InProperty)
	{
		Storage.SetNumZeroed(Property->GetSize() + 16);
		const UPTRINT Address = (reinterpret_cast<UPTRINT>(Storage.GetData()) + 15) & ~static_cast<UPTRINT>(15);
		Value = reinterpret_cast<void*>(Address);
		Property->InitializeValue(Value);
	}
	~FScopedValue() { Property->DestroyValue(Value); }
	FScopedValue(const FScopedValue&) = delete;
	FScopedValue& operator=(const FScopedValue&) = delete;
	void* Get() const { return Value; }

private:
	const FProperty* Property;
	TArray<uint8> Storage;
	void* Value = nullptr;
};

void WriteVector(FNetWriter& Writer, const FVector& Value)
{
	Writer.WriteDouble(Value.X);
	Writer.WriteDouble(Value.Y);
	Writer.WriteDouble(Value.Z);
}

FVector ReadVector(FNetReader& Reader)
{
	const double X = Reader.ReadDouble();
	const double Y = Reader.ReadDouble();
	const double Z = Reader.ReadDouble();
	return FVector(X, Y, Z);
}

void WriteRotator(FNetWriter& Writer, const FRotator& Value)
{
	Writer.WriteDouble(Value.Pitch);
	Writer.WriteDouble(Value.Yaw);
	Writer.WriteDouble(Value.Roll);
}

FRotator ReadRotator(FNetReader& Reader)
{
	const double Pitch = Reader.ReadDouble();
	const double Yaw = Reader.ReadDouble();
	const double Roll = Reader.ReadDouble();
	return FRotator(Pitch, Yaw, Roll);
}

bool IsFinite(const FVector& Value) { return FMath::IsFinite(Value.X) && FMath::IsFinite(Value.Y) && FMath::IsFinite(Value.Z); }
bool IsFinite(const FRotator& Value) { return FMath::IsFinite(Value.Pitch) && FMath::IsFinite(Value.Yaw) && FMath::IsFinite(Value.Roll); }

TArray<uint8> FramedBunch(EBunchType Type, const FNetWriter& Body)
{
	TArray<uint8> Bunch;
	Bunch.Add(Type);
	Bunch.Append(Body.Bytes);
	return Bunch;
}

// The parameters a remote call carries: every parameter but the return value.
bool IsCallParameter(const FProperty* Property) { return Property->HasAnyPropertyFlags(CPF_Parm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm); }
}

UNetDriver::UNetDriver(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

bool UNetDriver::InitListen(UWorld* InWorld, const FURL& ListenURL, FString& Error)
{
	World = InWorld;
	bServer = true;
	const int32 Port = FCString::Atoi(ListenURL.GetOption(TEXT("Port="), TEXT("0")));
	ListenPort = Port > 0 && Port < 65536 ? Port : (ListenURL.Port > 0 ? ListenURL.Port : DefaultPort);
	if (!InitTransport(true, ListenURL, Error))
	{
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
	ServerConnection->SetLastReceiveTime(Time);
	FNetWriter Hello;
	Hello.WriteUInt16(ProtocolVersion);
	Hello.WriteString(ConnectURL.OptionsString());
	ServerConnection->SendBunch(FramedBunch(Bunch_Hello, Hello));
	ServerConnection->FlushNet(Time);
	return true;
}

void UNetDriver::SetClientWorld(UWorld* InWorld)
{
	World = InWorld;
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
	FNetWriter Bye;
	Bye.WriteUInt32(0x514E4554u);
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
		ServerConnection->State = USOCK_Closed;
	}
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
	const bool bWasOpen = Connection->State == USOCK_Open;
	Connection->State = USOCK_Closed;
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
		const uint32 Magic = Peek.ReadUInt32();
		const uint32 Sequence = Peek.ReadUInt32();
		Peek.ReadUInt32();
		Peek.ReadUInt16();
		const uint8 FirstType = Peek.ReadUInt8();
		if (!bServer || Peek.IsError() || Magic != 0x514E4554u || Sequence != 1 || FirstType != Bunch_Hello ||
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
		if (bNewConnection)
		{
			CloseConnection(Connection);
		}
		return;
	}
	for (const TArray<uint8>& Bunch : Bunches)
	{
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
	Connection->RequestURL = FURL(Options.StartsWith(TEXT("?")) ? Options : TEXT("?") + Options);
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
	if (!bServer || Connection->State != USOCK_Pending || Connection->RequestURL.Op.IsEmpty() || !World)
	{
		Drop();
		return;
	}
	FURL LoginURL = Connection->RequestURL;
	LoginURL.Op.Remove(TEXT("NetLogin"));
	FString Error;
	APlayerController* Controller = World->SpawnPlayActor(Connection, ROLE_AutonomousProxy, LoginURL, FUniqueNetIdRepl(), Error);
	if (!Controller)
	{
		CloseConnection(Connection);
		return;
	}
	Controller->NetConnection = Connection;
	Connection->State = USOCK_Open;
	NetLog(FString::Printf(TEXT("%s logged in"), *PlayerNameOf(Controller)));
}

void UNetDriver::ReceiveOpen(UNetConnection* Connection, FNetReader& Reader)
{
	const uint32 NetGUID = Reader.ReadUInt32();
	const bool bStatic = Reader.ReadUInt8() != 0;
	const FString Name = Reader.ReadString(MaxNameBytes);
	if (bServer || Reader.IsError() || !Reader.AtEnd() || NetGUID == 0 || GuidToActor.Contains(NetGUID) || !World)
	{
		Drop();
		return;
	}
	AActor* Actor = nullptr;
	if (bStatic)
	{
		const FName ActorName(*Name);
		for (ULevel* Level : World->GetLevels())
		{
			for (AActor* Candidate : Level ? Level->Actors : TArray<TObjectPtr<AActor>>())
			{
				if (Candidate && Candidate->IsNetStartupActor() && Candidate->GetFName() == ActorName && !ActorToGuid.Contains(Candidate))
				{
					Actor = Candidate;
					break;
				}
			}
		}
		if (!Actor)
		{
			Drop();
			return;
		}
		Actor->SetRole(ROLE_SimulatedProxy);
		Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
	}
	else
	{
		UClass* Class = FindObject<UClass>(nullptr, *Name);
		const AActor* Default = Class && Class->IsChildOf(AActor::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract)
									? Cast<AActor>(Class->GetDefaultObject())
									: nullptr;
		if (!Default || !Default->GetIsReplicated())
		{
			Drop();
			return;
		}
		FActorSpawnParameters Params;
		Params.bDeferConstruction = true;
		Params.bRemoteOwned = true;
		Params.ObjectFlags = RF_Transient;
		Actor = World->SpawnActor(Class, nullptr, nullptr, Params);
		if (!Actor)
		{
			Drop();
			return;
		}
		OpenedActors.Add(Actor);
	}
	ActorToGuid.Add(Actor, NetGUID);
	GuidToActor.Add(NetGUID, Actor);
}

void UNetDriver::ReceiveState(UNetConnection* Connection, FNetReader& Reader)
{
	const uint32 NetGUID = Reader.ReadUInt32();
	AActor* Actor = bServer ? nullptr : GetActorByNetGUID(NetGUID);
	if (!Actor)
	{
		Drop();
		return;
	}
	const uint8 Role = Reader.ReadUInt8();
	const FVector Location = ReadVector(Reader);
	const FRotator Rotation = ReadRotator(Reader);
	UObject* Owner = ReadObject(Reader);
	if (Reader.IsError() || (Role != ROLE_SimulatedProxy && Role != ROLE_AutonomousProxy) || !IsFinite(Location) || !IsFinite(Rotation))
	{
		Drop();
		return;
	}
	const TArray<FLifetimeProperty>& Properties = GetReplicatedProperties(Actor->GetClass());
	const int32 Count = Reader.ReadUInt16();
	for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
	{
		const int32 PropertyIndex = Reader.ReadUInt16();
		if (PropertyIndex >= Properties.Num())
		{
			Reader.SetError();
			break;
		}
		const FProperty* Property = Properties[PropertyIndex].Property;
		FScopedValue Value(Property);
		ReadValue(Reader, Property, Value.Get());
		if (!Reader.IsError())
		{
			Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(Actor), Value.Get());
		}
	}
	if (Reader.IsError() || !Reader.AtEnd())
	{
		Drop();
	}
	Actor->SetRole(static_cast<ENetRole>(Role));
	Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
	Actor->SetActorLocationAndRotation(Location, Rotation);
	AActor* OwnerActor = Cast<AActor>(Owner);
	if (Actor->GetOwner() != OwnerActor && OwnerActor != Actor)
	{
		Actor->SetOwner(OwnerActor);
	}
	if (APlayerController* Controller = Cast<APlayerController>(Actor); Controller && Role == ROLE_AutonomousProxy)
	{
		// The server's controller of this client's player: this machine's local player plays it.
		Controller->NetConnection = ServerConnection;
		UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
		ULocalPlayer* Player = GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
		if (Player && Controller->Player != Player)
		{
			Controller->SetPlayer(Player);
		}
	}
	Actor->PostNetReceive();
}

void UNetDriver::ReceiveClose(FNetReader& Reader)
{
	const uint32 NetGUID = Reader.ReadUInt32();
	AActor* Actor = bServer || Reader.IsError() ? nullptr : GetActorByNetGUID(NetGUID);
	if (!Actor)
	{
		Drop();
		return;
	}
	GuidToActor.Remove(NetGUID);
	ActorToGuid.Remove(Actor);
	Actor->Destroy();
}

void UNetDriver::ReceiveRemoteCall(UNetConnection* Connection, FNetReader& Reader)
{
	const uint32 NetGUID = Reader.ReadUInt32();
	const FString SubObjectName = Reader.ReadString(MaxNameBytes);
	const FString FunctionName = Reader.ReadString(MaxNameBytes);
	AActor* Actor = Reader.IsError() || Connection->State != USOCK_Open ? nullptr : GetActorByNetGUID(NetGUID);
	if (!Actor || Actor->IsPendingKillPending())
	{
		Drop();
		return;
	}
	UObject* Target = Actor;
	if (!SubObjectName.IsEmpty())
	{
		Target = nullptr;
		const FName ComponentName(*SubObjectName);
		for (UActorComponent* Component : Actor->GetComponents())
		{
			if (Component && Component->GetFName() == ComponentName)
			{
				Target = Component;
				break;
			}
		}
	}
	UFunction* Function = Target ? Target->FindFunction(FName(*FunctionName)) : nullptr;
	const bool bAllowed = Function && Function->HasAnyFunctionFlags(FUNC_Net) && !Function->HasAnyFunctionFlags(FUNC_Static) &&
						  (bServer ? Function->HasAnyFunctionFlags(FUNC_NetServer) && Actor->GetNetConnection() == Connection
								   : Function->HasAnyFunctionFlags(FUNC_NetClient | FUNC_NetMulticast));
	if (!bAllowed)
	{
		Drop();
		return;
	}
	TArray<uint8> Storage;
	Storage.SetNumZeroed(Function->ParmsSize + Function->GetMinAlignment() + 1);
	const UPTRINT Aligned = (reinterpret_cast<UPTRINT>(Storage.GetData()) + Function->GetMinAlignment() - 1) / Function->GetMinAlignment() *
							Function->GetMinAlignment();
	void* Parms = reinterpret_cast<void*>(Aligned);
	Function->InitializeStruct(Parms);
	for (TFieldIterator<FProperty> It(Function); It && !Reader.IsError(); ++It)
	{
		if (IsCallParameter(*It) && IsReplicable(*It))
		{
			ReadValue(Reader, *It, It->ContainerPtrToValuePtr<void>(Parms));
		}
	}
	if (Reader.IsError() || !Reader.AtEnd())
	{
		Drop();
	}
	else
	{
		Target->ProcessEvent(Function, Parms);
	}
	Function->DestroyStruct(Parms);
}

void UNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	const uint32 NetGUID = GetNetGUID(Actor);
	if (!NetGUID || !Function)
	{
		return;
	}
	auto SendTo = [&](UNetConnection* Connection)
	{
		if (!Connection || Connection->State != USOCK_Open || (bServer && !Connection->FindActorChannel(Actor)))
		{
			return;
		}
		FNetWriter Body;
		Body.WriteUInt32(NetGUID);
		Body.WriteString(SubObject && SubObject != Actor ? SubObject->GetName() : FString());
		Body.WriteString(Function->GetName());
		for (TFieldIterator<FProperty> It(Function); It; ++It)
		{
			if (IsCallParameter(*It) && IsReplicable(*It) && Parms)
			{
				WriteValue(Body, *It, It->ContainerPtrToValuePtr<void>(Parms), Connection);
			}
		}
		Connection->SendBunch(FramedBunch(Bunch_RemoteCall, Body));
	};
	if (!bServer)
	{
		if (Function->HasAnyFunctionFlags(FUNC_NetServer) && Actor->GetNetConnection() == ServerConnection)
		{
			SendTo(ServerConnection);
		}
		return;
	}
	if (Function->HasAnyFunctionFlags(FUNC_NetMulticast))
	{
		for (UNetConnection* Connection : ClientConnections)
		{
			SendTo(Connection);
		}
	}
	else if (Function->HasAnyFunctionFlags(FUNC_NetClient))
	{
		UNetConnection* Owner = Actor->GetNetConnection();
		if (Owner && ClientConnections.Contains(Owner))
		{
			SendTo(Owner);
		}
	}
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
	Connection->FlushNet(Time);
}

void UNetDriver::TickDispatch(float DeltaSeconds)
{
	Time += FMath::Max(0.0f, DeltaSeconds);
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

void UNetDriver::FinishOpenedActors()
{
	// Every actor opened by the datagrams of this frame has its first state by now.
	TArray<TWeakObjectPtr<AActor>> Opened = MoveTemp(OpenedActors);
	OpenedActors.Reset();
	for (const TWeakObjectPtr<AActor>& Weak : Opened)
	{
		if (AActor* Actor = Weak.Get(); Actor && !Actor->IsActorInitialized())
		{
			Actor->FinishSpawning(Actor->GetActorTransform(), true);
			NetLog(FString::Printf(TEXT("opened %s as %s"), *Actor->GetClass()->GetName(), RoleName(Actor->GetLocalRole())));
		}
	}
}

void UNetDriver::TickFlush(float DeltaSeconds)
{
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

bool UNetDriver::IsRelevantFor(const AActor* Actor, const UNetConnection* Connection) const
{
	if (!Actor || !IsValid(Actor) || Actor->IsPendingKillPending() || !Actor->GetIsReplicated() || !Actor->IsActorInitialized())
	{
		return false;
	}
	return !Actor->bOnlyRelevantToOwner || Actor->GetNetConnection() == Connection;
}

ENetRole UNetDriver::RoleFor(const AActor* Actor, const UNetConnection* Connection) const
{
	if (const APlayerController* Controller = Cast<APlayerController>(Actor))
	{
		return Controller->GetNetConnection() == Connection ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
	}
	if (const APawn* Pawn = Cast<APawn>(Actor))
	{
		const AController* Controller = Pawn->GetController();
		return Controller && Controller->GetNetConnection() == Connection ? ROLE_AutonomousProxy : ROLE_SimulatedProxy;
	}
	return ROLE_SimulatedProxy;
}

void UNetDriver::ReplicateActors(UNetConnection* Connection)
{
	TArray<AActor*> Relevant;
	for (ULevel* Level : World->GetLevels())
	{
		for (AActor* Actor : Level ? Level->Actors : TArray<TObjectPtr<AActor>>())
		{
			if (IsRelevantFor(Actor, Connection))
			{
				Relevant.Add(Actor);
			}
		}
	}
	// Channels of actors that went or are no longer seen close first, then new ones open, so
	// references between actors opened together resolve on the client.
	for (UActorChannel* Channel : TArray<TObjectPtr<UActorChannel>>(Connection->GetActorChannels()))
	{
		AActor* Actor = Channel ? Channel->Actor.Get() : nullptr;
		if (!Actor || !Relevant.Contains(Actor))
		{
			FNetWriter Body;
			Body.WriteUInt32(Channel->NetGUID);
			Connection->SendBunch(FramedBunch(Bunch_Close, Body));
			Connection->CloseActorChannel(Channel);
		}
	}
	for (AActor* Actor : Relevant)
	{
		if (Connection->FindActorChannel(Actor))
		{
			continue;
		}
		uint32 NetGUID = GetNetGUID(Actor);
		if (!NetGUID)
		{
			NetGUID = NextNetGUID++;
			ActorToGuid.Add(Actor, NetGUID);
			GuidToActor.Add(NetGUID, Actor);
		}
		Connection->CreateActorChannel(Actor, NetGUID);
		FNetWriter Body;
		Body.WriteUInt32(NetGUID);
		Body.WriteUInt8(Actor->IsNetStartupActor() ? 1 : 0);
		Body.WriteString(Actor->IsNetStartupActor() ? Actor->GetName() : Actor->GetClass()->GetPathName());
		Connection->SendBunch(FramedBunch(Bunch_Open, Body));
	}
	constexpr int32 MaxBunchBytes = MaxPacketSize - 64;
	for (AActor* Actor : Relevant)
	{
		UActorChannel* Channel = Connection->FindActorChannel(Actor);
		FNetWriter Header;
		Header.WriteUInt32(Channel->NetGUID);
		Header.WriteUInt8(static_cast<uint8>(RoleFor(Actor, Connection)));
		WriteVector(Header, Actor->GetActorLocation());
		WriteRotator(Header, Actor->GetActorRotation());
		WriteObject(Header, Actor->GetOwner(), Connection);
		const TArray<FLifetimeProperty>& Properties = GetReplicatedProperties(Actor->GetClass());
		Channel->SentProperties.SetNum(Properties.Num());
		TArray<TPair<int32, TArray<uint8>>> Changed;
		for (int32 Index = 0; Index < Properties.Num(); ++Index)
		{
			FNetWriter Value;
			WriteValue(Value, Properties[Index].Property, Properties[Index].Property->ContainerPtrToValuePtr<void>(Actor), Connection);
			if (Value.Bytes != Channel->SentProperties[Index] || Channel->SentState.IsEmpty())
			{
				Channel->SentProperties[Index] = Value.Bytes;
				if (Value.Bytes.Num() + Header.Bytes.Num() + 8 <= MaxBunchBytes)
				{
					Changed.Emplace(Index, MoveTemp(Value.Bytes));
				}
			}
		}
		if (Changed.IsEmpty() && Header.Bytes == Channel->SentState)
		{
			continue;
		}
		Channel->SentState = Header.Bytes;
		int32 Next = 0;
		do
		{
			FNetWriter Body;
			Body.WriteBytes(Header.Bytes.GetData(), Header.Bytes.Num());
			TArray<uint8> Values;
			int32 Count = 0;
			while (Next < Changed.Num() && Header.Bytes.Num() + 2 + Values.Num() + 2 + Changed[Next].Value.Num() <= MaxBunchBytes)
			{
				Values.Add(static_cast<uint8>(Changed[Next].Key));
				Values.Add(static_cast<uint8>(Changed[Next].Key >> 8));
				Values.Append(Changed[Next].Value);
				++Count;
				++Next;
			}
			Body.WriteUInt16(static_cast<uint16>(Count));
			Body.WriteBytes(Values.GetData(), Values.Num());
			Connection->SendBunch(FramedBunch(Bunch_State, Body));
		} while (Next < Changed.Num());
	}
}

const TArray<FLifetimeProperty>& UNetDriver::GetReplicatedProperties(UClass* Class)
{
	// Weakly keyed: a script class that is unregistered and destroyed never lends its list to a
	// later class at the same address.
	static TMap<TWeakObjectPtr<UClass>, TArray<FLifetimeProperty>> Cache;
	if (const TArray<FLifetimeProperty>* Found = Cache.Find(Class))
	{
		return *Found;
	}
	TArray<FLifetimeProperty> Listed;
	if (const AActor* Default = Cast<AActor>(Class->GetDefaultObject()))
	{
		Default->GetLifetimeReplicatedProps(Listed);
	}
	// Script classes replicate the properties they mark as replicated.
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Net) && !Class->IsNative())
		{
			Listed.AddUnique(FLifetimeProperty(*It));
		}
	}
	Listed.RemoveAll([](const FLifetimeProperty& Entry) { return !IsReplicable(Entry.Property); });
	return Cache.Add(Class, MoveTemp(Listed));
}

uint32 UNetDriver::GetNetGUID(const AActor* Actor) const
{
	const uint32* Found = Actor ? ActorToGuid.Find(const_cast<AActor*>(Actor)) : nullptr;
	return Found ? *Found : 0;
}

AActor* UNetDriver::GetActorByNetGUID(uint32 NetGUID) const
{
	const TWeakObjectPtr<AActor>* Found = GuidToActor.Find(NetGUID);
	return Found ? Found->Get() : nullptr;
}

void UNetDriver::WriteObject(FNetWriter& Writer, const UObject* Object, const UNetConnection* Connection) const
{
	const AActor* Actor = Cast<AActor>(Object);
	const UActorComponent* Component = Cast<UActorComponent>(Object);
	const AActor* Holder = Actor ? Actor : (Component ? Component->GetOwner() : nullptr);
	if (Holder)
	{
		const uint32 NetGUID = bServer ? (Connection && Connection->FindActorChannel(Holder) ? GetNetGUID(Holder) : 0) : GetNetGUID(Holder);
		if (!NetGUID || !IsValid(Object))
		{
			Writer.WriteUInt8(Ref_None);
			return;
		}
		Writer.WriteUInt8(Actor ? Ref_Actor : Ref_Component);
		Writer.WriteUInt32(NetGUID);
		if (Component)
		{
			Writer.WriteString(Component->GetName());
		}
		return;
	}
	if (Object && IsValid(Object) && !Object->GetWorld() && !Object->IsTemplate())
	{
		Writer.WriteUInt8(Ref_Path);
		Writer.WriteString(Object->GetPathName());
		return;
	}
	Writer.WriteUInt8(Ref_None);
}

UObject* UNetDriver::ReadObject(FNetReader& Reader) const
{
	switch (Reader.ReadUInt8())
	{
	case Ref_None:
		return nullptr;
	case Ref_Actor:
		return GetActorByNetGUID(Reader.ReadUInt32());
	case Ref_Component:
	{
		AActor* Actor = GetActorByNetGUID(Reader.ReadUInt32());
		const FName Name(*Reader.ReadString(MaxNameBytes));
		for (UActorComponent* Component : Actor ? Actor->GetComponents() : TArray<TObjectPtr<UActorComponent>>())
		{
			if (Component && Component->GetFName() == Name)
			{
				return Component;
			}
		}
		return nullptr;
	}
	case Ref_Path:
	{
		const FString Path = Reader.ReadString(MaxNameBytes);
		UObject* Object = Path.IsEmpty() || Reader.IsError() ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *Path);
		return Object && !Object->IsTemplate() && !Object->GetWorld() ? Object : nullptr;
	}
	default:
		Reader.SetError();
		return nullptr;
	}
}

void UNetDriver::WriteValue(FNetWriter& Writer, const FProperty* Property, const void* Value, const UNetConnection* Connection) const
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		Writer.WriteUInt8(Bool->GetPropertyValue(Value) ? 1 : 0);
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		WriteValue(Writer, Enum->GetUnderlyingProperty(), Value, Connection);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		// Numbers travel as their bytes, so every value of every width arrives exactly.
		Writer.WriteBytes(static_cast<const uint8*>(Value), FMath::Min(Numeric->GetElementSize(), 8));
	}
	else if (CastField<FStrProperty>(Property))
	{
		Writer.WriteString(*static_cast<const FString*>(Value));
	}
	else if (CastField<FNameProperty>(Property))
	{
		Writer.WriteString(static_cast<const FName*>(Value)->ToString());
	}
	else if (CastField<FTextProperty>(Property))
	{
		Writer.WriteString(static_cast<const FText*>(Value)->ToString());
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		WriteObject(Writer, Object->GetObjectPropertyValue(Value), Connection);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (IsVectorStruct(Struct->Struct))
		{
			WriteVector(Writer, *static_cast<const FVector*>(Value));
		}
		else if (IsRotatorStruct(Struct->Struct))
		{
			WriteRotator(Writer, *static_cast<const FRotator*>(Value));
		}
		else
		{
			for (TFieldIterator<FProperty> It(Struct->Struct); It; ++It)
			{
				if (IsReplicable(*It))
				{
					WriteValue(Writer, *It, It->ContainerPtrToValuePtr<void>(Value), Connection);
				}
			}
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		FScriptArrayHelper Helper(Array, Value);
		const int32 Count = FMath::Min(Helper.Num(), MaxArrayElements);
		Writer.WriteUInt16(static_cast<uint16>(Count));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			WriteValue(Writer, Array->Inner, Helper.GetRawPtr(Index), Connection);
		}
	}
}

void UNetDriver::ReadValue(FNetReader& Reader, const FProperty* Property, void* Value) const
{
	if (const FBoolProperty* Bool = CastField<FBoolProperty>(Property))
	{
		Bool->SetPropertyValue(Value, Reader.ReadUInt8() != 0);
	}
	else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		ReadValue(Reader, Enum->GetUnderlyingProperty(), Value);
	}
	else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Property))
	{
		const int32 Size = FMath::Min(Numeric->GetElementSize(), 8);
		if (const uint8* Bytes = Reader.ReadBytes(Size))
		{
			std::memcpy(Value, Bytes, static_cast<size_t>(Size));
		}
	}
	else if (CastField<FStrProperty>(Property))
	{
		*static_cast<FString*>(Value) = Reader.ReadString();
	}
	else if (CastField<FNameProperty>(Property))
	{
		*static_cast<FName*>(Value) = FName(*Reader.ReadString(MaxNameBytes));
	}
	else if (CastField<FTextProperty>(Property))
	{
		*static_cast<FText*>(Value) = FText::FromString(Reader.ReadString());
	}
	else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
	{
		UObject* Read = ReadObject(Reader);
		bool bFits = Read && Object->PropertyClass && Read->IsA(Object->PropertyClass);
		if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property); bFits && ClassProperty)
		{
			const UClass* ReadClass = Cast<UClass>(Read);
			bFits = ReadClass && (!ClassProperty->MetaClass || ReadClass->IsChildOf(ClassProperty->MetaClass));
		}
		Object->SetObjectPropertyValue(Value, bFits ? Read : nullptr);
	}
	else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
	{
		if (IsVectorStruct(Struct->Struct))
		{
			const FVector Read = ReadVector(Reader);
			*static_cast<FVector*>(Value) = IsFinite(Read) ? Read : FVector::ZeroVector;
		}
		else if (IsRotatorStruct(Struct->Struct))
		{
			const FRotator Read = ReadRotator(Reader);
			*static_cast<FRotator*>(Value) = IsFinite(Read) ? Read : FRotator::ZeroRotator;
		}
		else
		{
			for (TFieldIterator<FProperty> It(Struct->Struct); It && !Reader.IsError(); ++It)
			{
				if (IsReplicable(*It))
				{
					ReadValue(Reader, *It, It->ContainerPtrToValuePtr<void>(Value));
				}
			}
		}
	}
	else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		const int32 Count = Reader.ReadUInt16();
		// Every element takes at least one byte.
		if (Count > MaxArrayElements || Count > Reader.GetRemaining())
		{
			Reader.SetError();
			return;
		}
		FScriptArrayHelper Helper(Array, Value);
		Helper.Resize(Count);
		for (int32 Index = 0; Index < Count && !Reader.IsError(); ++Index)
		{
			ReadValue(Reader, Array->Inner, Helper.GetRawPtr(Index));
		}
	}
}
