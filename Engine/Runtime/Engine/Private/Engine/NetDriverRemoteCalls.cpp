/*
 * Carries function calls on actors and their components between server and client.
 * ProcessRemoteFunction writes the actor's number, a component name, the function name and the
 * parameters into one bunch for each receiving connection, and ReceiveRemoteCall reads them in
 * that order, checks that the call may run here and invokes it. Both walk the parameters with the
 * same iterator and filter, which is what lets values travel without names or lengths.
 */
#include "Engine/NetDriver.h"
#include "Components/ActorComponent.h"
#include "Engine/NetConnection.h"
#include "GameFramework/Actor.h"
#include "Net/NetDriverWire.h"

using namespace UE::Net::Private;

// Nothing runs until the whole bunch has been read: target, permission and parameters each have to
// pass first.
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
		// Cleared so that an unknown component name fails the call instead of running it on the
		// actor.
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
	// A server runs only server functions, and only for the connection that owns the actor; a
	// client runs only client and multicast functions.
	const bool bAllowed = Function && Function->HasAnyFunctionFlags(FUNC_Net) && !Function->HasAnyFunctionFlags(FUNC_Static) &&
						  (bServer ? Function->HasAnyFunctionFlags(FUNC_NetServer) && Actor->GetNetConnection() == Connection
								   : Function->HasAnyFunctionFlags(FUNC_NetClient | FUNC_NetMulticast));
	if (!bAllowed)
	{
		Drop();
		return;
	}
	TArray<uint8> Storage;
	// The byte array promises no particular alignment, so it is made larger and the address
	// rounded up. With alignment 16 and data at 1000, (1000 + 15) / 16 * 16 gives 1008, and the 8
	// bytes skipped come out of the 17 spare ones.
	Storage.SetNumZeroed(Function->ParmsSize + Function->GetMinAlignment() + 1);
	const UPTRINT Aligned = (reinterpret_cast<UPTRINT>(Storage.GetData()) + Function->GetMinAlignment() - 1) / Function->GetMinAlignment() *
							Function->GetMinAlignment();
	void* Parms = reinterpret_cast<void*>(Aligned);
	// Strings and arrays must be constructed before ReadValue assigns to them; parameters that are
	// not sent keep these initial values.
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
	// Runs for dropped calls as well, since parameters read before the error may already own
	// memory.
	Function->DestroyStruct(Parms);
}

// Sends the call and does not run it locally. An actor without a number is unknown to the other
// end, so its call goes nowhere.
void UNetDriver::ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject)
{
	const uint32 NetGUID = GetNetGUID(Actor);
	if (!NetGUID || !Function)
	{
		return;
	}
	auto SendTo = [&](UNetConnection* Connection)
	{
		// On the server the channel shows that this client has been sent the actor's open; a
		// client keeps no such check for its server.
		if (!Connection || Connection->State != USOCK_Open || (bServer && !Connection->FindActorChannel(Actor)))
		{
			return;
		}
		FNetWriter Body;
		Body.WriteUInt32(NetGUID);
		// An empty name means the actor itself, as ReceiveRemoteCall takes it.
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
		// The same ownership rule as on the receiving server, so a call it would drop is not sent.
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
