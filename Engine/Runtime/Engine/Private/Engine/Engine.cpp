/*
 * Owns the world contexts and drives them through start, frames, map changes and exit. Init
 * creates the viewport and the first game instance; Tick then advances each world and its client
 * connection, and FinishFrame cleans up and carries out travel. Travel is a URL stored in the
 * context: it goes from TickWorldTravel to Browse, which loads a local map through LoadMap or
 * starts a connection to a host. A connection waits as the context's PendingNetDriver until the
 * server names its map, and LoadMap then makes it the driver of the new world. FinishFrame has to
 * follow Tick, as it may replace the worlds that were ticked.
 */
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/NetDriver.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameUserSettings.h"
#include "Maps/MapLoader.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Framework/Application/SlateApplication.h"
#include "UObject/Package.h"

UEngine* GEngine = nullptr;

namespace
{
bool GEngineExitRequested = false;

const TCHAR* GameMapsSection = TEXT("/Script/EngineSettings.GameMapsSettings");

// As on the engine, garbage (the objects of destroyed actors and components) is collected once
// this much frame time has passed, besides at every map load.
constexpr double SecondsBetweenCollections = 61.1;
double GSecondsSinceCollection = 0.0;
}

void RequestEngineExit(const TCHAR* ReasonString) { GEngineExitRequested = true; }

bool IsEngineExitRequested() { return GEngineExitRequested; }

void ResetEngineExitRequest() { GEngineExitRequested = false; }

UEngine::UEngine(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UEngine::Init()
{
	// The counter is not part of the engine object, so time left over from an earlier engine would
	// otherwise carry on.
	GSecondsSinceCollection = 0.0;
	FString GameInstanceClassName;
	UClass* GameInstanceClass = nullptr;
	if (GConfig && GConfig->GetString(GameMapsSection, TEXT("GameInstanceClass"), GameInstanceClassName, GEngineIni))
	{
		GameInstanceClass = FindObject<UClass>(nullptr, *GameInstanceClassName);
	}
	// A configured class that is missing, abstract or no game instance falls back to
	// UGameInstance, so a wrong setting does not stop the start.
	if (!GameInstanceClass || !GameInstanceClass->IsChildOf(UGameInstance::StaticClass()) || GameInstanceClass->HasAnyClassFlags(CLASS_Abstract))
	{
		GameInstanceClass = UGameInstance::StaticClass();
	}
	GameViewport = NewObject<UGameViewportClient>(this);
	SceneViewport = MakeShared<FSceneViewport>(GameViewport.Get());
	FSlateApplication::Get().RegisterGameViewport(SceneViewport);
	GameInstance = CreateGameInstanceContext(EWorldType::Game, GameInstanceClass).OwningGameInstance;
}

FWorldContext& UEngine::CreateGameInstanceContext(EWorldType::Type WorldType, UClass* GameInstanceClass)
{
	FWorldContext& Context = CreateNewWorldContext(WorldType);
	UGameInstance* NewGameInstance = NewObject<UGameInstance>(this, GameInstanceClass);
	// The instance and its context are linked in both directions before Init, so that Init can
	// already reach the context.
	Context.OwningGameInstance = NewGameInstance;
	NewGameInstance->SetWorldContext(&Context);
	NewGameInstance->Init();
	FString Error;
	NewGameInstance->CreateInitialPlayer(Error);
	return Context;
}

UGameInstance* UEngine::CreateGameInstance(EWorldType::Type WorldType)
{
	// Further instances take the class of the first one, which is the configured class once Init
	// has run.
	UClass* GameInstanceClass = GameInstance ? GameInstance->GetClass() : UGameInstance::StaticClass();
	// The context list may grow: the new context is found again by its game instance.
	return CreateGameInstanceContext(WorldType, GameInstanceClass).OwningGameInstance;
}

UNetDriver* UEngine::CreateNetDriver(UWorld* InWorld)
{
	// Stands unless the configuration names another class. A configured class that cannot be used
	// gives null instead of this default, so callers have to check the result.
	FString ClassName = TEXT("/Script/Engine.IpNetDriver");
	if (GConfig)
	{
		GConfig->GetString(TEXT("/Script/Engine.Engine"), TEXT("NetDriverClassName"), ClassName, GEngineIni);
	}
	UClass* DriverClass = FindObject<UClass>(nullptr, *ClassName);
	if (!DriverClass || !DriverClass->IsChildOf(UNetDriver::StaticClass()) || DriverClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// A driver for a connection has no world yet and belongs to the engine for the time being;
	// LoadMap moves it into the world it joins.
	return NewObject<UNetDriver>(InWorld ? static_cast<UObject*>(InWorld) : this, DriverClass);
}

void UEngine::PreExit()
{
	FSlateApplication::Get().UnregisterGameViewport();
	SceneViewport.Reset();
	// As on the engine: the actors end play first, then the game instance shuts down while its
	// world is still its current one.
	for (FWorldContext& Context : WorldContexts)
	{
		if (UWorld* World = Context.World())
		{
			World->DestroyWorld(EEndPlayReason::Quit);
		}
	}
	for (FWorldContext& Context : WorldContexts)
	{
		// A pending connection belongs to no world, so destroying the worlds above has not ended
		// it.
		if (Context.PendingNetDriver)
		{
			Context.PendingNetDriver->Shutdown();
			Context.PendingNetDriver = nullptr;
		}
		if (Context.OwningGameInstance)
		{
			Context.OwningGameInstance->Shutdown();
		}
	}
	for (FWorldContext& Context : WorldContexts)
	{
		Context.SetCurrentWorld(nullptr);
	}
}

UGameUserSettings* UEngine::GetGameUserSettings() { return UGameUserSettings::GetGameUserSettings(); }

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	FWorldContext& Context = WorldContexts.Emplace_GetRef();
	Context.WorldType = WorldType;
	// The number comes from a counter that goes up with each context, so a destroyed context does
	// not pass its handle on to a new one.
	Context.ContextHandle = FName(*FString::Printf(TEXT("Context_%d"), NextContextHandle++));
	return Context;
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	WorldContexts.RemoveAll([InWorld](const FWorldContext& Context) { return Context.World() == InWorld; });
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld)
{
	for (FWorldContext& Context : WorldContexts)
	{
		// Without the null check, a null world would match a context that has no world yet.
		if (InWorld && Context.World() == InWorld)
		{
			return &Context;
		}
	}
	return nullptr;
}

FWorldContext* UEngine::GetWorldContextFromGameInstance(const UGameInstance* InGameInstance)
{
	for (FWorldContext& Context : WorldContexts)
	{
		if (InGameInstance && Context.OwningGameInstance == InGameInstance)
		{
			return &Context;
		}
	}
	return nullptr;
}

UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	return Object ? Object->GetWorld() : nullptr;
}

// The first game or play-in-editor context that has a world wins, so the order of the contexts
// decides if there are several.
UWorld* UEngine::GetCurrentPlayWorld() const
{
	for (const FWorldContext& Context : WorldContexts)
	{
		if ((Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE) && Context.World())
		{
			return Context.World();
		}
	}
	return nullptr;
}

APlayerController* UEngine::GetFirstLocalPlayerController(const UWorld* InWorld) const
{
	const UGameInstance* OwningGameInstance = InWorld ? InWorld->GetGameInstance() : nullptr;
	return OwningGameInstance ? OwningGameInstance->GetFirstLocalPlayerController(InWorld) : nullptr;
}

// Just stores the URL. The travel happens in FinishFrame, so a world can ask for it during its own
// tick without being destroyed under its feet. A second call in the same frame replaces the first.
void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL)
{
	if (FWorldContext* Context = GetWorldContextFromWorld(InWorld))
	{
		Context->TravelURL = NextURL;
	}
}

FString UEngine::GetDefaultMapName()
{
	FString Map;
	if (!GConfig || !GConfig->GetString(GameMapsSection, TEXT("GameDefaultMap"), Map, GEngineIni))
	{
		return FString();
	}
	return FMapLoader::MapNameFromPath(Map);
}

bool UEngine::LoadMap(FWorldContext& WorldContext, const FURL& URL, FString& Error)
{
	const FString MapName = FMapLoader::MapNameFromPath(URL.Map);
	FMapDescription Map;
	// Loaded before anything is torn down: if the map cannot be read, the current world keeps
	// running and a pending connection stays in place.
	if (!FMapLoader::Load(MapName, Map, Error))
	{
		return false;
	}
	FCoreUObjectDelegates::PreLoadMap.Broadcast(MapName);

	UGameInstance* OwningGameInstance = WorldContext.OwningGameInstance;
	if (UWorld* OldWorld = WorldContext.World())
	{
		OldWorld->DestroyWorld(EEndPlayReason::LevelTransition);
		// The context and the players have to let go of the old world and its controllers before
		// the collection below, since what they still refer to would be kept alive.
		WorldContext.SetCurrentWorld(nullptr);
		for (ULocalPlayer* Player : OwningGameInstance ? OwningGameInstance->GetLocalPlayers() : TArray<TObjectPtr<ULocalPlayer>>())
		{
			if (Player)
			{
				Player->PlayerController = nullptr;
			}
		}
		CollectGarbage();
	}

	// A connection whose server has answered makes this world its client.
	UNetDriver* ClientDriver = WorldContext.PendingNetDriver && WorldContext.PendingNetDriver->HasServerMap() ? WorldContext.PendingNetDriver : nullptr;
	// The context gives the connection up here; in the client case the new world takes it over
	// below.
	WorldContext.PendingNetDriver = nullptr;

	UWorld* World = UWorld::CreateWorld(WorldContext.WorldType, OwningGameInstance, FName(*MapName));
	// Set before the map is populated, so that code running during population and login can find
	// the context by its world.
	WorldContext.SetCurrentWorld(World);
	WorldContext.LastURL = URL;
	World->URL = URL;
	World->URL.Map = MapName;
	if (ClientDriver)
	{
		World->SetNetMode(NM_Client);
		World->SetNetDriver(ClientDriver);
		ClientDriver->Rename(nullptr, World);
	}
	else if (URL.HasOption(TEXT("listen")))
	{
		// Set before Listen and taken back if that fails. The map then runs standalone, and the
		// load still counts as a success.
		World->SetNetMode(NM_ListenServer);
		if (!World->Listen(URL))
		{
			World->SetNetMode(NM_Standalone);
		}
	}
	FMapLoader::Populate(Map, *World);
	// The map's own actors: server and clients know them by name. On a client the replicated ones
	// are the server's to change.
	for (ULevel* Level : World->GetLevels())
	{
		for (AActor* Actor : Level ? Level->Actors : TArray<TObjectPtr<AActor>>())
		{
			if (Actor)
			{
				Actor->SetNetStartup(true);
				// The roles are turned round as seen from the client: the server has authority and
				// the local actor is a simulated proxy. Actors that do not replicate keep their
				// local role.
				if (ClientDriver && Actor->GetIsReplicated())
				{
					Actor->SetRole(ROLE_SimulatedProxy);
					Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
				}
			}
		}
	}
	// A client ends here, before the game mode is created and players log in, because those steps
	// belong to the server.
	if (ClientDriver)
	{
		World->BeginPlay();
		ClientDriver->SetClientWorld(World);
		FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(World);
		return true;
	}

	World->SetGameMode(FMapLoader::ChooseGameModeClass(Map, URL));
	FString GameError;
	// The game mode and its state are set up before the logins below. A world without a game mode
	// skips this but still logs its players in and begins play.
	if (AGameModeBase* GameMode = World->GetAuthGameMode())
	{
		GameMode->InitGame(MapName, URL.OptionsString(), GameError);
		GameMode->InitGameState();
	}
	// As on the engine: the local players log in before play begins, then the game mode's StartPlay
	// begins play of the world.
	for (ULocalPlayer* Player : OwningGameInstance ? OwningGameInstance->GetLocalPlayers() : TArray<TObjectPtr<ULocalPlayer>>())
	{
		FString LoginError;
		if (Player)
		{
			Player->SpawnPlayActor(URL.ToString(), LoginError, World);
		}
	}
	World->BeginPlay();
	FCoreUObjectDelegates::PostLoadMapWithWorld.Broadcast(World);
	return true;
}

bool UEngine::Browse(FWorldContext& WorldContext, const FURL& URL, FString& Error)
{
	if (!URL.Host.IsEmpty())
	{
		// A new attempt replaces the one still waiting. The old one is ended even if the new one
		// then fails.
		if (WorldContext.PendingNetDriver)
		{
			WorldContext.PendingNetDriver->Shutdown();
			WorldContext.PendingNetDriver = nullptr;
		}
		UNetDriver* Driver = CreateNetDriver(nullptr);
		if (!Driver || !Driver->InitConnect(URL, Error))
		{
			if (Error.IsEmpty())
			{
				Error = TEXT("no net driver");
			}
			return false;
		}
		WorldContext.PendingNetDriver = Driver;
		// True means that the connection has been started. The current world keeps running until
		// TickNetClient sees the server's map.
		return true;
	}
	if (LoadMap(WorldContext, URL, Error))
	{
		return true;
	}
	const FString DefaultMap = GetDefaultMapName();
	// A failed map falls back to the default one, unless that is the map that has just failed or
	// none is configured.
	if (DefaultMap.IsEmpty() || DefaultMap == FMapLoader::MapNameFromPath(URL.Map))
	{
		return false;
	}
	FString DefaultError;
	// The caller's Error keeps the reason of the first failure, while the result tells whether the
	// default map was loaded.
	return LoadMap(WorldContext, FURL(DefaultMap), DefaultError);
}

void UEngine::Tick(float DeltaSeconds)
{
	GSecondsSinceCollection += DeltaSeconds;
	// Goes by index and reads the count anew each time, because a context may be added while a
	// world ticks.
	for (int32 Index = 0; Index < WorldContexts.Num(); ++Index)
	{
		if (UWorld* World = WorldContexts[Index].World())
		{
			World->Tick(LEVELTICK_All, DeltaSeconds);
		}
		TickNetClient(WorldContexts[Index], DeltaSeconds);
	}
}

void UEngine::TickNetClient(FWorldContext& Context, float DeltaSeconds)
{
	// While a connection is pending, this frame's network work goes to it and the driver of the
	// current world is left alone below.
	if (UNetDriver* Pending = Context.PendingNetDriver)
	{
		// Incoming data is handled first, so an answer that arrives in this frame is acted on at
		// once.
		Pending->TickDispatch(DeltaSeconds);
		if (Pending->HasServerMap())
		{
			FString Error;
			// The client's world keeps the options it joined with.
			const FString Options = Pending->ServerConnection ? Pending->ServerConnection->RequestURL.OptionsString() : FString();
			if (!LoadMap(Context, FURL(Pending->GetServerMapName() + Options), Error))
			{
				// Cleared here because LoadMap leaves the pending driver in place when the map
				// cannot be read; otherwise the same load would be tried every frame.
				Context.PendingNetDriver = nullptr;
				Pending->Shutdown();
			}
		}
		else if (Pending->IsConnectionLost())
		{
			Context.PendingNetDriver = nullptr;
			Pending->Shutdown();
		}
		else
		{
			// Still waiting: what the handshake has to send goes out now.
			Pending->TickFlush(DeltaSeconds);
		}
		return;
	}
	UWorld* World = Context.World();
	UNetDriver* Driver = World ? World->GetNetDriver() : nullptr;
	// A server does not follow anyone, and a travel already requested is not overwritten.
	if (!Driver || Driver->IsServer() || !Context.TravelURL.IsEmpty())
	{
		return;
	}
	if (!Driver->GetServerTravelURL().IsEmpty() && Driver->ServerConnection)
	{
		// The server travels: this client joins it again on its new map.
		Context.TravelURL = Driver->ServerConnection->RequestURL.ToString();
	}
	else if (Driver->IsConnectionLost())
	{
		// A client that has lost its server goes back to the default map.
		Context.TravelURL = GetDefaultMapName();
	}
}

// Travel comes last, after the clean-up of all worlds and a due collection, because it can destroy
// a world and load another.
void UEngine::FinishFrame()
{
	for (int32 Index = 0; Index < WorldContexts.Num(); ++Index)
	{
		if (UWorld* World = WorldContexts[Index].World())
		{
			World->CleanupActors();
			World->UpdateLevelStreaming();
		}
	}
	// With frames of 0.5 seconds this is reached in frame 123, at 61.5 seconds. The counter then
	// starts from zero, and the extra 0.4 seconds are dropped.
	if (GSecondsSinceCollection >= SecondsBetweenCollections)
	{
		GSecondsSinceCollection = 0.0;
		CollectGarbage();
	}
	for (int32 Index = 0; Index < WorldContexts.Num(); ++Index)
	{
		TickWorldTravel(WorldContexts[Index]);
	}
}

void UEngine::TickWorldTravel(FWorldContext& Context)
{
	if (Context.TravelURL.IsEmpty())
	{
		return;
	}
	const FURL URL(Context.TravelURL);
	// Emptied before Browse, so a travel that fails is not repeated every frame and one requested
	// during the load is kept for the next.
	Context.TravelURL.Empty();
	FString Error;
	Browse(Context, URL, Error);
}

// Reports the objects held by the contexts to the garbage collector, which keeps current worlds,
// game instances and pending connections alive. An object pointer added to the context needs a
// line here as well.
void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEngine* This = static_cast<UEngine*>(InThis);
	for (FWorldContext& Context : This->WorldContexts)
	{
		Collector.AddReferencedObject(Context.ThisCurrentWorld, This);
		Collector.AddReferencedObject(Context.OwningGameInstance, This);
		Collector.AddReferencedObject(Context.PendingNetDriver, This);
	}
}
