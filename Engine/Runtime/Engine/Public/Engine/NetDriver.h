#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "NetDriver.generated.h"

class AActor;
class FNetReader;
class FNetWriter;
class UActorChannel;
class UNetConnection;
class UWorld;
struct FLifetimeProperty;

// Replication between a server world and its clients. The server gives every replicated actor a
// network id, opens it on each logged-in client that should see it (with the client's role),
// sends its location, rotation, owner and replicated properties as they change, and closes it
// when it goes; remote calls travel both ways with their parameters. Level-placed actors are
// matched by name. The transport (datagrams to an address) is the subclass's.
UCLASS(Abstract)
class UNetDriver : public UObject
{
	GENERATED_BODY()

public:
	UNetDriver(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The default listen port and the largest datagram either side sends or accepts.
	static constexpr int32 DefaultPort = 7777;
	static constexpr int32 MaxPacketSize = 1200;

	// Listens for clients of the world on the URL's port (the "Port" option, else the default).
	bool InitListen(UWorld* InWorld, const FURL& ListenURL, FString& Error);
	// Connects to the URL's host, asking to log in with the URL's options; the world follows
	// once the server has said which map it plays.
	bool InitConnect(const FURL& ConnectURL, FString& Error);
	// The client's world is loaded: it joins the server's game.
	void SetClientWorld(UWorld* InWorld);
	// Says goodbye to the peers and stops.
	void Shutdown();

	UWorld* GetWorld() const override { return World; }
	bool IsServer() const { return bServer; }
	// Set on a client once the server has answered: the map to load.
	const FString& GetServerMapName() const { return ServerMapName; }
	bool HasServerMap() const { return !ServerMapName.IsEmpty(); }
	// Set on a client when the connection to the server is lost or closed.
	bool IsConnectionLost() const { return bConnectionLost; }
	// Set on a client when the server travels its clients: the map it goes to.
	const FString& GetServerTravelURL() const { return ServerTravelURL; }
	int32 GetListenPort() const { return ListenPort; }

	UNetConnection* ServerConnection = nullptr;
	const TArray<TObjectPtr<UNetConnection>>& GetClientConnections() const { return ClientConnections; }

	// Receives what came in (messages, remote calls, actors), then the frame runs.
	void TickDispatch(float DeltaSeconds);
	// Replicates the actors to the clients and sends what is queued.
	void TickFlush(float DeltaSeconds);

	// Sends a remote call of Actor (or of its component SubObject) the way its flags say.
	void ProcessRemoteFunction(AActor* Actor, UFunction* Function, void* Parms, UObject* SubObject);
	// Tells every client to travel to the URL with the server.
	void ServerTravel(const FString& URL);

	// A datagram from the transport address.
	void ReceivedRawPacket(const FString& FromAddress, const uint8* Data, int32 Count);
	// Datagrams and messages dropped because they were malformed, unexpected, or named an actor,
	// object or function the receiver does not have or may not run.
	int32 GetDroppedCount() const { return DroppedCount; }

	// The network id of an actor this driver replicates, 0 when it has none.
	uint32 GetNetGUID(const AActor* Actor) const;
	AActor* GetActorByNetGUID(uint32 NetGUID) const;

protected:
	// Opens the transport: bound to ListenPort on the server, to any port on a client. The base
	// driver has none.
	virtual bool InitTransport(bool bListen, const FURL& URL, FString& Error)
	{
		Error = TEXT("no transport");
		return false;
	}
	virtual void LowLevelSend(const FString& Address, const uint8* Data, int32 Count) {}
	// Hands every waiting datagram to ReceivedRawPacket.
	virtual void PollTransport() {}
	virtual void ShutdownTransport() {}

	int32 ListenPort = 0;

private:
	friend class UNetConnection;

	UNetConnection* CreateConnection(const FString& Address);
	void CloseConnection(UNetConnection* Connection);
	void ProcessBunch(UNetConnection* Connection, const TArray<uint8>& Bunch);
	void ReceiveHello(UNetConnection* Connection, FNetReader& Reader);
	void ReceiveJoin(UNetConnection* Connection);
	void ReceiveWelcome(FNetReader& Reader);
	void ReceiveOpen(UNetConnection* Connection, FNetReader& Reader);
	void ReceiveState(UNetConnection* Connection, FNetReader& Reader);
	void ReceiveClose(FNetReader& Reader);
	void ReceiveRemoteCall(UNetConnection* Connection, FNetReader& Reader);
	void FinishOpenedActors();
	void ReplicateActors(UNetConnection* Connection);
	void SendClientTravel(UNetConnection* Connection, const FString& URL);
	void Drop() { ++DroppedCount; }

	bool IsRelevantFor(const AActor* Actor, const UNetConnection* Connection) const;
	ENetRole RoleFor(const AActor* Actor, const UNetConnection* Connection) const;
	static const TArray<FLifetimeProperty>& GetReplicatedProperties(UClass* Class);

	void WriteValue(FNetWriter& Writer, const FProperty* Property, const void* Value, const UNetConnection* Connection) const;
	void ReadValue(FNetReader& Reader, const FProperty* Property, void* Value) const;
	void WriteObject(FNetWriter& Writer, const UObject* Object, const UNetConnection* Connection) const;
	UObject* ReadObject(FNetReader& Reader) const;

	UWorld* World = nullptr;
	bool bServer = false;
	bool bConnectionLost = false;
	double Time = 0.0;
	FString ServerAddress;
	FString ServerMapName;
	FString ServerTravelURL;
	int32 DroppedCount = 0;
	uint32 NextNetGUID = 1;
	uint32 FlushCount = 0;

	UPROPERTY()
	TArray<TObjectPtr<UNetConnection>> ClientConnections;
	UPROPERTY()
	TObjectPtr<UNetConnection> ServerConnectionObject;
	TMap<FString, UNetConnection*> ConnectionsByAddress;
	TMap<TWeakObjectPtr<AActor>, uint32> ActorToGuid;
	TMap<uint32, TWeakObjectPtr<AActor>> GuidToActor;
	// Client: actors opened this frame that finish spawning (and begin play) once their first
	// state is in.
	TArray<TWeakObjectPtr<AActor>> OpenedActors;
};
