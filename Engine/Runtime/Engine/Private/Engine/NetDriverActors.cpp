/*
 * Keeps the actors of a server's world mirrored on its clients. On the server, ReplicateActors
 * sends open, state and close bunches to one connection, and on the client ReceiveOpen,
 * ReceiveState and ReceiveClose apply them. Both ends name an actor by a number held in
 * GuidToActor and ActorToGuid, two maps that must change together. A spawned actor stays
 * unfinished from its open until FinishOpenedActors, so that its first state can arrive in
 * between. Property values travel by their index in the list from GetReplicatedProperties, which
 * therefore has to come out the same on both ends.
 */
#include "Engine/NetDriver.h"
#include "Engine/ActorChannel.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Net/NetDriverWire.h"
#include "Net/UnrealNetwork.h"

using namespace UE::Net::Private;

// Binds the server's number to a local actor: one already in the loaded map when bStatic is set,
// otherwise a new one of the named class. A server, a zero or already bound number, leftover bytes
// or a missing world drop the bunch before either map changes.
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
				// An actor that already has a number is passed over, so two opens cannot bind the
				// same map actor.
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
		// The map loaded this actor as if it were local, so its roles are turned round here; for
		// spawned actors bRemoteOwned does the same inside SpawnActor.
		Actor->SetRole(ROLE_SimulatedProxy);
		Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
	}
	else
	{
		// FindObject looks among classes already in memory and loads none, so a class this client
		// has not loaded ends in a drop.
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
		// Construction waits for FinishOpenedActors, which by then can use the transform and
		// properties that ReceiveState has written.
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

// Applies one state bunch: role, transform and owner first, then a count of index and value pairs.
// The fields must be read in the order in which ReplicateActors writes them.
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
	// The server sends no role but these two, and a NaN or infinite transform must not reach the
	// actor's components.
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
			// Values carry no length, so after an unknown index there is no telling where the next
			// pair starts.
			Reader.SetError();
			break;
		}
		const FProperty* Property = Properties[PropertyIndex].Property;
		// The value is read into a temporary first, so a read that runs out of bytes leaves the
		// actor's own property as it was.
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
	// A null reference, or one to something other than an actor, gives null here and so clears the
	// owner.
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
		// States keep coming for the same controller, so SetPlayer runs only when the player
		// really changes.
		if (Player && Controller->Player != Player)
		{
			Controller->SetPlayer(Player);
		}
	}
	// Called last, so the actor's handler sees the new properties, transform, owner and player
	// together.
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
	// Both entries go before Destroy, so code run by the destruction no longer finds the actor by
	// number, and ReceiveOpen can accept the number again.
	GuidToActor.Remove(NetGUID);
	ActorToGuid.Remove(Actor);
	Actor->Destroy();
}

void UNetDriver::FinishOpenedActors()
{
	// Every actor opened by the datagrams of this frame has its first state by now.
	TArray<TWeakObjectPtr<AActor>> Opened = MoveTemp(OpenedActors);
	// The list is emptied before any actor is finished, so an entry added while FinishSpawning
	// runs is kept for the next call.
	OpenedActors.Reset();
	for (const TWeakObjectPtr<AActor>& Weak : Opened)
	{
		// An actor closed in the same frame as its open reads as null or is already going, and the
		// initialized check keeps one from being finished twice.
		if (AActor* Actor = Weak.Get(); Actor && !Actor->IsActorInitialized())
		{
			Actor->FinishSpawning(Actor->GetActorTransform(), true);
			NetLog(FString::Printf(TEXT("opened %s as %s"), *Actor->GetClass()->GetName(), RoleName(Actor->GetLocalRole())));
		}
	}
}

bool UNetDriver::IsRelevantFor(const AActor* Actor, const UNetConnection* Connection) const
{
	// An actor whose deferred spawn is not finished is held back too, so clients do not hear of it
	// half built.
	if (!Actor || !IsValid(Actor) || Actor->IsPendingKillPending() || !Actor->GetIsReplicated() || !Actor->IsActorInitialized())
	{
		return false;
	}
	return !Actor->bOnlyRelevantToOwner || Actor->GetNetConnection() == Connection;
}

// Gives the role the actor will have on that client: autonomous for the client's own controller
// and the pawn it controls, simulated for the rest.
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

// Brings one client up to date in passes: collect the relevant actors, close channels, open
// channels, then send states. The opens are finished before the first state because WriteObject
// writes null for an actor without a channel on this connection.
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
		// Numbers belong to the driver and not to a connection, so an actor opened for a second
		// client keeps the number it got for the first.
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
		// A map actor exists on the client already and goes by its own name, while a spawned one
		// goes by its class path, which ReceiveOpen looks up.
		Body.WriteString(Actor->IsNetStartupActor() ? Actor->GetName() : Actor->GetClass()->GetPathName());
		Connection->SendBunch(FramedBunch(Bunch_Open, Body));
	}
	// The size sums below count the bunch body alone, so what FramedBunch adds has to fit in these
	// 64 bytes.
	constexpr int32 MaxBunchBytes = MaxPacketSize - 64;
	for (AActor* Actor : Relevant)
	{
		UActorChannel* Channel = Connection->FindActorChannel(Actor);
		// The fixed part of the state, kept as bytes so that one comparison with SentState shows
		// whether role, transform or owner changed.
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
			// SentState is empty until the channel's first state, and then each property counts as
			// changed whatever the comparison says.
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
		// The body runs at least once, so a moved actor with no changed property still sends its
		// header with a count of zero.
		do
		{
			FNetWriter Body;
			Body.WriteBytes(Header.Bytes.GetData(), Header.Bytes.Num());
			TArray<uint8> Values;
			int32 Count = 0;
			// A value needs 4 bytes beside itself and the header, 2 for the count and 2 for its
			// index. Values were let into Changed with 8 to spare, so the first one always fits,
			// Next advances and the outer loop ends. With a 60 byte header, a 100 byte value takes
			// 164 bytes here and was admitted at 168.
			while (Next < Changed.Num() && Header.Bytes.Num() + 2 + Values.Num() + 2 + Changed[Next].Value.Num() <= MaxBunchBytes)
			{
				// The index goes low byte first: 300 is sent as 44 and then 1.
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

// Builds a class's list once and caches it. An entry's position is its number on the wire, so a
// change in order or filtering must reach server and client alike. Do not hold the returned
// reference across a call for another class, since adding to a TMap can move its entries.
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
		// Native classes list their properties in GetLifetimeReplicatedProps. For script classes
		// the iterator also visits inherited properties, and AddUnique keeps those already listed
		// from appearing twice.
		if (It->HasAnyPropertyFlags(CPF_Net) && !Class->IsNative())
		{
			Listed.AddUnique(FLifetimeProperty(*It));
		}
	}
	Listed.RemoveAll([](const FLifetimeProperty& Entry) { return !IsReplicable(Entry.Property); });
	return Cache.Add(Class, MoveTemp(Listed));
}

// Zero means the actor has no number; ReceiveOpen refuses zero for that reason.
uint32 UNetDriver::GetNetGUID(const AActor* Actor) const
{
	const uint32* Found = Actor ? ActorToGuid.Find(const_cast<AActor*>(Actor)) : nullptr;
	return Found ? *Found : 0;
}

// Null covers both an unknown number and an actor destroyed since, because the map holds weak
// pointers.
AActor* UNetDriver::GetActorByNetGUID(uint32 NetGUID) const
{
	const TWeakObjectPtr<AActor>* Found = GuidToActor.Find(NetGUID);
	return Found ? Found->Get() : nullptr;
}
