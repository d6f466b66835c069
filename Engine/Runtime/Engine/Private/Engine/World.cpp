/*
 * Runs a world from creation to teardown: its levels, the spawning and destruction of actors,
 * players, networking and the frame. CreateWorld makes the persistent level that SpawnActor uses
 * by default, and Tick then drives network input, tick groups, timers, cameras and network output
 * in a fixed order. Destruction has two steps: DestroyActor ends an actor's play and queues it in
 * PendingDestroy, and CleanupActors later takes it out of its level. Once bIsTearingDown is set,
 * nothing more is spawned or streamed in.
 */
#include "Engine/World.h"
#include "AudioDevice.h"
#include "Engine/Engine.h"
#include "Engine/NetDriver.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/LevelStreaming.h"
#include "Engine/Player.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Camera/PlayerCameraManager.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Maps/MapLoader.h"
#include "Tickable.h"
#include "TimerManager.h"
#include "UObject/Package.h"

UWorld::UWorld(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), TimerManager(MakeUnique<FTimerManager>()) {}

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, UGameInstance* InGameInstance, FName MapName)
{
	// A map's world lives in the map's package, as a loaded map does.
	UPackage* Package = MapName.IsNone() ? GetTransientPackage() : CreatePackage(*(FString(TEXT("/Game/Maps/")) + MapName.ToString()));
	UWorld* World = NewObject<UWorld>(Package, UWorld::StaticClass(), MakeUniqueObjectName(Package, UWorld::StaticClass(), MapName));
	World->WorldType = InWorldType;
	World->OwningGameInstance = InGameInstance;
	World->MapName = MapName.ToString();
	World->URL.Map = World->MapName;
	// The level has to exist before the settings actor below, since SpawnActor returns null
	// without one.
	World->PersistentLevel = NewObject<ULevel>(World, ULevel::StaticClass(), FName(TEXT("PersistentLevel")));
	World->PersistentLevel->OwningWorld = World;
	World->Levels.Add(World->PersistentLevel);
	FActorSpawnParameters Params;
	Params.Name = FName(TEXT("WorldSettings"));
	World->WorldSettings = World->SpawnActor<AWorldSettings>(Params);
	return World;
}

void UWorld::AddStreamingLevel(ULevelStreaming* StreamingLevel)
{
	if (StreamingLevel)
	{
		StreamingLevels.AddUnique(StreamingLevel);
	}
}

// Takes in a level and its actors; adding the same level twice does nothing.
void UWorld::AddLevel(ULevel* Level)
{
	if (!Level || Levels.Contains(Level))
	{
		return;
	}
	Level->OwningWorld = this;
	Levels.Add(Level);
	// Loops over a copy because an actor's BeginPlay may spawn or remove others in this level.
	for (AActor* Actor : TArray<TObjectPtr<AActor>>(Level->Actors))
	{
		if (Actor && bBegunPlay)
		{
			Actor->DispatchBeginPlay();
		}
	}
}

// A missing, unrelated or abstract class falls back to the base game mode, so a bad class still
// leaves the world with one. False means the spawn itself failed.
bool UWorld::SetGameMode(UClass* GameModeClass)
{
	if (!GameModeClass || !GameModeClass->IsChildOf(AGameModeBase::StaticClass()) || GameModeClass->HasAnyClassFlags(CLASS_Abstract))
	{
		GameModeClass = AGameModeBase::StaticClass();
	}
	FActorSpawnParameters Params;
	Params.ObjectFlags = RF_Transient;
	AuthorityGameMode = Cast<AGameModeBase>(SpawnActor(GameModeClass, nullptr, nullptr, Params));
	return AuthorityGameMode != nullptr;
}

FAudioDeviceHandle UWorld::GetAudioDevice() const { return FAudioDeviceHandle(FAudioDevice::GetMainAudioDevice()); }

bool UWorld::IsPaused() const { return WorldSettings && WorldSettings->GetPauserPlayerState() != nullptr; }

// With a game mode, starting play is left to its StartPlay; without one, as on a client that has
// none, the world settings are notified directly.
void UWorld::BeginPlay()
{
	bActorsInitialized = true;
	if (AGameModeBase* GameMode = GetAuthGameMode())
	{
		GameMode->StartPlay();
	}
	else if (WorldSettings)
	{
		WorldSettings->NotifyBeginPlay();
	}
}

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	return SpawnActor(Class, &Transform, SpawnParameters);
}

// Creates an actor, places it, registers its components and finishes it unless construction is
// deferred. Returns null for an unusable class, a taken name, a world being torn down or a spot
// where the collision rule forbids it.
AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract) || bIsTearingDown)
	{
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel.Get();
	if (!Level)
	{
		return nullptr;
	}
	// A name asked for explicitly is not altered when it is taken; the spawn fails. Only unnamed
	// actors get a generated unique name.
	if (!SpawnParameters.Name.IsNone() && StaticFindObjectFast(nullptr, Level, SpawnParameters.Name))
	{
		return nullptr;
	}
	const FTransform SpawnTransform = Transform ? *Transform : FTransform::Identity;
	const FName Name = SpawnParameters.Name.IsNone() ? MakeUniqueObjectName(Level, Class, Class->GetFName()) : SpawnParameters.Name;
	AActor* Actor = NewObject<AActor>(Level, Class, Name, SpawnParameters.ObjectFlags);
	if (!Actor)
	{
		return nullptr;
	}
	Level->Actors.Add(Actor);
	if (SpawnParameters.Owner)
	{
		Actor->SetOwner(SpawnParameters.Owner);
	}
	Actor->SetInstigator(SpawnParameters.Instigator);
	if (USceneComponent* Root = Actor->GetRootComponent())
	{
		// Placed before the collision handling, so that handling only has to move the actor when
		// the spot is blocked.
		Root->SetWorldTransform(SpawnTransform);
	}

	ESpawnActorCollisionHandlingMethod Handling = SpawnParameters.SpawnCollisionHandlingOverride;
	if (Handling == ESpawnActorCollisionHandlingMethod::Undefined)
	{
		Handling = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	}
	if (Handling != ESpawnActorCollisionHandlingMethod::AlwaysSpawn && EncroachingBlockingGeometry(Actor, SpawnTransform.GetLocation()))
	{
		bool bPlaced = false;
		// DontSpawnIfColliding skips the search for a free spot and goes straight to the failure
		// below.
		if (Handling != ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding)
		{
			// Try a little higher, then around.
			static const FVector Offsets[] = {FVector(0, 0, 50), FVector(0, 0, 100), FVector(50, 0, 50), FVector(-50, 0, 50), FVector(0, 50, 50),
				FVector(0, -50, 50), FVector(0, 0, 200)};
			// The first free offset wins. For a spawn at height 0 that means heights 50 and 100,
			// then four spots 50 to the side at height 50, and at last height 200.
			for (const FVector& Offset : Offsets)
			{
				if (!EncroachingBlockingGeometry(Actor, SpawnTransform.GetLocation() + Offset))
				{
					Actor->SetActorLocation(SpawnTransform.GetLocation() + Offset);
					bPlaced = true;
					break;
				}
			}
		}
		// AdjustIfPossibleButAlwaysSpawn falls through and keeps the blocked spot; the other rules
		// give up here.
		if (!bPlaced && Handling != ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn)
		{
			// Takes back the addition to the level. PostActorCreated and component registration
			// have not run yet, so they need no undoing.
			Level->Actors.Remove(Actor);
			Actor->MarkAsGarbage();
			return nullptr;
		}
	}

	// Set before PostActorCreated and registration, so code run by them already sees that the
	// server has authority.
	if (SpawnParameters.bRemoteOwned)
	{
		Actor->SetRole(ROLE_SimulatedProxy);
		Actor->SetRemoteRoleForBackwardsCompat(ROLE_Authority);
	}
	Actor->PostActorCreated();
	Actor->RegisterAllComponents();
	if (SpawnParameters.bDeferConstruction)
	{
		// The spawn handlers hear of it once FinishSpawning completes it.
		Actor->bSpawnHandlersPending = true;
		return Actor;
	}
	// Finished before the broadcast, so spawn handlers receive a complete actor.
	Actor->FinishSpawning(SpawnTransform, true);
	OnActorSpawned.Broadcast(Actor);
	return Actor;
}

// Ends the actor's play now and leaves its removal from the level to CleanupActors, so loops over
// the level's actors are not disturbed. True means the actor is destroyed or already on its way.
bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	if (!Actor || Actor->GetWorld() != this)
	{
		return false;
	}
	if (Actor->bActorIsBeingDestroyed)
	{
		return true;
	}
	// Set before any callback, so a Destroyed or EndPlay handler that destroys the actor again
	// returns at the check above.
	Actor->bActorIsBeingDestroyed = true;
	Actor->Destroyed();
	// EndPlay is routed while the actor and its components are still valid; they are marked as
	// garbage only afterwards.
	Actor->RouteEndPlay(bIsTearingDown ? EEndPlayReason::LevelTransition : EEndPlayReason::Destroyed);
	if (Actor->GetOwner())
	{
		Actor->Owner = nullptr;
	}
	// Invalid from now on (weak pointers read null); the level lets go at the end of the frame.
	for (UActorComponent* Component : TArray<TObjectPtr<UActorComponent>>(Actor->GetComponents()))
	{
		if (Component)
		{
			Component->MarkAsGarbage();
		}
	}
	Actor->MarkAsGarbage();
	PendingDestroy.Add(Actor);
	return true;
}

void UWorld::UpdateLevelStreaming()
{
	// A copy, because loading a level or its handlers may add streaming levels.
	for (ULevelStreaming* Streaming : TArray<TObjectPtr<ULevelStreaming>>(StreamingLevels))
	{
		if (!Streaming || !Streaming->ShouldBeLoaded() || Streaming->IsLevelLoaded() || bIsTearingDown)
		{
			continue;
		}
		if (!FMapLoader::StreamLevel(*this, *Streaming))
		{
			// The request is withdrawn after a failure, so a level that cannot load is not tried
			// again on the next update.
			Streaming->SetShouldBeLoaded(false);
			continue;
		}
		Streaming->OnLevelLoaded.Broadcast();
		if (Streaming->GetShouldBeVisibleFlag())
		{
			Streaming->OnLevelShown.Broadcast();
		}
	}
}

void UWorld::CleanupActors()
{
	// The queue is taken over first, so an actor destroyed during this pass waits for the next
	// one.
	TArray<TObjectPtr<AActor>> Destroyed = MoveTemp(PendingDestroy);
	PendingDestroy.Reset();
	for (AActor* Actor : Destroyed)
	{
		if (!Actor)
		{
			continue;
		}
		if (ULevel* Level = Actor->GetLevel())
		{
			Level->Actors.Remove(Actor);
		}
		for (UActorComponent* Component : TArray<TObjectPtr<UActorComponent>>(Actor->GetComponents()))
		{
			if (Component)
			{
				Component->MarkAsGarbage();
			}
		}
		Actor->MarkAsGarbage();
	}
	// Controllers are held weakly and their entries do not vanish by themselves, so dead ones are
	// swept out here.
	PlayerControllerList.RemoveAll([](const TWeakObjectPtr<APlayerController>& Weak) { return !Weak.IsValid(); });
	ControllerList.RemoveAll([](const TWeakObjectPtr<AController>& Weak) { return !Weak.IsValid(); });
}

// Tears the world down once; later calls return at the flag. The net driver goes first, then
// actors, timers and levels, so networking has stopped before actors end their play.
void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
	if (bIsTearingDown)
	{
		return;
	}
	bIsTearingDown = true;
	if (NetDriver)
	{
		NetDriver->Shutdown();
		NetDriver = nullptr;
	}
	for (ULevel* Level : TArray<TObjectPtr<ULevel>>(Levels))
	{
		if (!Level)
		{
			continue;
		}
		for (AActor* Actor : TArray<TObjectPtr<AActor>>(Level->Actors))
		{
			// Actors destroyed earlier have had their EndPlay and already sit in PendingDestroy,
			// so they are not handled twice.
			if (Actor && !Actor->bActorIsBeingDestroyed)
			{
				Actor->bActorIsBeingDestroyed = true;
				Actor->RouteEndPlay(Reason);
				PendingDestroy.Add(Actor);
			}
		}
	}
	// Called directly because no later frame will do it, and before the levels are marked, since
	// it edits their actor lists.
	CleanupActors();
	TimerManager->ClearAllTimers();
	for (ULevelStreaming* Streaming : StreamingLevels)
	{
		if (Streaming)
		{
			Streaming->MarkAsGarbage();
		}
	}
	for (ULevel* Level : Levels)
	{
		if (Level)
		{
			Level->MarkAsGarbage();
		}
	}
	OnActorSpawned.Clear();
	bBegunPlay = false;
	MarkAsGarbage();
}

FDelegateHandle UWorld::AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler) { return OnActorSpawned.Add(InHandler); }

void UWorld::RemoveOnActorSpawnedHandler(FDelegateHandle InHandle) { OnActorSpawned.Remove(InHandle); }

// Logs a player in through the game mode. On refusal it returns null, with whatever reason Login
// put in Error.
APlayerController* UWorld::SpawnPlayActor(UPlayer* Player, ENetRole RemoteRole, const FURL& InURL, const FUniqueNetIdRepl& UniqueId, FString& Error)
{
	Error.Empty();
	if (!AuthorityGameMode)
	{
		Error = TEXT("the world has no game mode");
		return nullptr;
	}
	const FString Options = InURL.OptionsString();
	APlayerController* Controller = AuthorityGameMode->Login(Player, RemoteRole, FString(), Options, UniqueId, Error);
	if (!Controller)
	{
		return nullptr;
	}
	// The player is attached before PostLogin, so the game mode can already reach it through the
	// controller.
	Controller->SetPlayer(Player);
	AuthorityGameMode->PostLogin(Controller);
	return Controller;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Weak : PlayerControllerList)
	{
		// A controller being destroyed may still be listed until the next cleanup, so it is
		// skipped.
		if (APlayerController* Controller = Weak.Get(); Controller && !Controller->IsPendingKillPending())
		{
			return Controller;
		}
	}
	return nullptr;
}

// Player controllers go into both lists, and RemoveController takes them out of both.
void UWorld::AddController(AController* Controller)
{
	ControllerList.AddUnique(Controller);
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.AddUnique(PlayerController);
	}
}

void UWorld::RemoveController(AController* Controller)
{
	ControllerList.Remove(Controller);
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		PlayerControllerList.Remove(PlayerController);
	}
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	// As on the engine: what came in is received before the actors tick, and the replication goes
	// out after them.
	if (NetDriver)
	{
		NetDriver->TickDispatch(DeltaSeconds);
	}
	// Read once after network input, so the whole frame uses one answer even if an actor pauses
	// the game while ticking.
	const bool bPaused = IsPaused();
	DeltaTimeSeconds = DeltaSeconds;
	// Real time goes on during a pause; the two clocks below stand still.
	RealTimeSeconds += DeltaSeconds;
	if (!bPaused)
	{
		TimeSeconds += DeltaSeconds;
		UnpausedTimeSeconds += DeltaSeconds;
	}
	const ELevelTick Effective = bPaused ? LEVELTICK_PauseTick : TickType;
	for (ETickingGroup Group : {TG_PrePhysics, TG_StartPhysics, TG_DuringPhysics, TG_EndPhysics, TG_PostPhysics})
	{
		TickGroup(Group, Effective, DeltaSeconds, bPaused);
	}
	// As on the engine: timers and tickable objects run between the physics groups and the late ones.
	if (!bPaused)
	{
		TimerManager->Tick(DeltaSeconds);
	}
	FTickableGameObject::TickObjects(this, DeltaSeconds, bPaused);
	for (ETickingGroup Group : {TG_PostUpdateWork, TG_LastDemotable})
	{
		TickGroup(Group, Effective, DeltaSeconds, bPaused);
	}
	// Last, every player's camera takes its view target's view of this frame.
	for (const TWeakObjectPtr<APlayerController>& Weak : TArray<TWeakObjectPtr<APlayerController>>(PlayerControllerList))
	{
		if (APlayerController* Controller = Weak.Get(); Controller && Controller->PlayerCameraManager)
		{
			Controller->PlayerCameraManager->UpdateCamera(DeltaSeconds);
		}
	}
	// Checked again because a tick may have called DestroyWorld, which clears the driver.
	if (NetDriver)
	{
		NetDriver->TickFlush(DeltaSeconds);
	}
}

// Starts hosting. Asking again while already hosting succeeds without a second driver; a client or
// a missing engine gets false.
bool UWorld::Listen(const FURL& InURL)
{
	if (NetDriver || NetMode == NM_Client || !GEngine)
	{
		return NetDriver != nullptr && NetMode != NM_Client;
	}
	UNetDriver* Driver = GEngine->CreateNetDriver(this);
	FString Error;
	if (!Driver || !Driver->InitListen(this, InURL, Error))
	{
		return false;
	}
	// Stored only after InitListen has succeeded, so a failed attempt leaves the world offline and
	// free to try again.
	NetDriver = Driver;
	NetMode = NM_ListenServer;
	return true;
}

bool UWorld::ServerTravel(const FString& InURL, bool bAbsolute, bool bShouldSkipGameNotify)
{
	if (NetMode == NM_Client || InURL.IsEmpty() || !GEngine)
	{
		return false;
	}
	FURL Next(InURL);
	if (NetDriver)
	{
		// The next map has to listen again for the clients to follow. An explicit port in the URL
		// is kept; otherwise a server on port 7777 adds Port=7777, so clients find it where it
		// was.
		Next.AddOption(TEXT("listen"));
		if (!Next.HasOption(TEXT("Port")))
		{
			Next.AddOption(*FString::Printf(TEXT("Port=%d"), NetDriver->GetListenPort()));
		}
		// Clients are told while the driver still exists; only then is this machine's own travel
		// requested.
		NetDriver->ServerTravel(Next.Map);
	}
	GEngine->SetClientTravel(this, *Next.ToString());
	return true;
}

namespace
{
// One actor's or component's tick in a group, with the tick it must follow.
struct FTickItem
{
	AActor* Actor = nullptr;
	// Null marks the item as the actor's own tick.
	UActorComponent* Component = nullptr;
	FTickFunction* Function = nullptr;
	// Index of the item this one ticks after, or INDEX_NONE.
	int32 After = INDEX_NONE;
	// Set once the item has been taken up, even if its tick was then skipped.
	bool bDone = false;
};

// Decides whether a function ticks this frame and advances its interval clock, so it must be asked
// only once per frame. While paused, a function that does not tick in pauses returns before its
// clock moves.
bool ShouldTick(FTickFunction& Function, float DeltaSeconds, bool bPaused)
{
	if (!Function.bCanEverTick || !Function.IsTickFunctionEnabled() || (bPaused && !Function.bTickEvenWhenPaused))
	{
		return false;
	}
	if (Function.TickInterval > 0.0f)
	{
		Function.IntervalElapsed += DeltaSeconds;
		if (Function.IntervalElapsed < Function.TickInterval)
		{
			return false;
		}
		// Keeps the remainder so the average rate holds. With an interval of 0.1 and frames of
		// 0.04 the clock reads 0.04, 0.08, then 0.12: it ticks and 0.02 carries over. One interval
		// is taken off, so a long frame still gives one tick.
		Function.IntervalElapsed -= Function.TickInterval;
	}
	return true;
}
}

// Works in three steps: collect the group's ticks, link those that must follow another, then run
// them. Running starts only after collecting, so actors spawned by a tick do not join the group in
// this frame.
void UWorld::TickGroup(ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bPaused)
{
	TArray<FTickItem> Items;
	TMap<const AActor*, int32> ActorItems;
	for (ULevel* Level : Levels)
	{
		if (!Level)
		{
			continue;
		}
		for (AActor* Actor : Level->Actors)
		{
			if (!Actor || Actor->IsPendingKillPending() || !Actor->HasActorBegunPlay())
			{
				continue;
			}
			if (Actor->PrimaryActorTick.TickGroup == Group && Actor->PrimaryActorTick.bCanEverTick && Actor->PrimaryActorTick.IsTickFunctionEnabled())
			{
				// Stores the index the item is about to get, so it has to come before the Add
				// below.
				ActorItems.Add(Actor, Items.Num());
				Items.Add({Actor, nullptr, &Actor->PrimaryActorTick});
			}
			for (UActorComponent* Component : Actor->GetComponents())
			{
				if (Component && Component->IsRegistered() && Component->PrimaryComponentTick.TickGroup == Group &&
					Component->PrimaryComponentTick.bCanEverTick && Component->PrimaryComponentTick.IsTickFunctionEnabled())
				{
					Items.Add({Actor, Component, &Component->PrimaryComponentTick});
				}
			}
		}
	}
	// Pawns follow their controllers; character movement follows its pawn.
	for (FTickItem& Item : Items)
	{
		if (!Item.Component)
		{
			if (const APawn* Pawn = Cast<APawn>(Item.Actor); Pawn && Pawn->GetController())
			{
				// ActorItems holds this group's actors only, so a controller that ticks in another
				// group puts no order on its pawn.
				if (const int32* ControllerItem = ActorItems.Find(Pawn->GetController()))
				{
					Item.After = *ControllerItem;
				}
			}
		}
		else if (Cast<UCharacterMovementComponent>(Item.Component))
		{
			if (const int32* PawnItem = ActorItems.Find(Item.Actor))
			{
				Item.After = *PawnItem;
			}
		}
	}
	// Runs an item after the one it depends on. If a pawn is item 0 and its controller item 3,
	// Run(0) first runs 3 and then the pawn, and the later Run(3) returns at once.
	TFunction<void(int32)> Run = [&](int32 Index) {
		FTickItem& Item = Items[Index];
		if (Item.bDone)
		{
			return;
		}
		// Marked before the recursion, so even a circle of dependencies ends.
		Item.bDone = true;
		if (Item.After != INDEX_NONE)
		{
			Run(Item.After);
		}
		// Earlier ticks in this group may have destroyed the actor or its component since they
		// were collected.
		if (!IsValid(Item.Actor) || Item.Actor->IsPendingKillPending() || (Item.Component && !IsValid(Item.Component)))
		{
			return;
		}
		// Asked only now, so a tick that an earlier item switched off is skipped in the same
		// frame.
		if (!ShouldTick(*Item.Function, DeltaSeconds, bPaused))
		{
			return;
		}
		if (Item.Component)
		{
			if (Item.Component->IsRegistered())
			{
				Item.Component->TickComponent(DeltaSeconds, TickType, static_cast<FActorComponentTickFunction*>(Item.Function));
			}
		}
		else
		{
			Item.Actor->TickActor(DeltaSeconds, TickType, static_cast<FActorTickFunction&>(*Item.Function));
		}
	};
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		Run(Index);
	}
}
