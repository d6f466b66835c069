#pragma once

#include "CoreMinimal.h"
#include "AudioDeviceHandle.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "World.generated.h"

class AActor;
class AController;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class AWorldSettings;
class FTimerManager;
class UGameInstance;
class ULevel;
class ULevelStreaming;
class UNetDriver;
class UPlayer;
struct FUniqueNetIdRepl;

DECLARE_MULTICAST_DELEGATE_OneParam(FOnActorSpawned, AActor*);

typedef TArray<TWeakObjectPtr<APlayerController>>::TConstIterator FConstPlayerControllerIterator;
typedef TArray<TWeakObjectPtr<AController>>::TConstIterator FConstControllerIterator;

struct FActorSpawnParameters
{
	// A name for the actor; none makes a unique one. A name already taken in the level fails the spawn.
	FName Name;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	// The level to spawn into; the persistent level by default.
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	// The actor is created with its components, and FinishSpawning completes it.
	bool bDeferConstruction = false;
	// A client's copy of an actor the server replicates: it starts as a simulated proxy.
	bool bRemoteOwned = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

// One trace as the world saw it; the world keeps the latest ones for tests to read.
struct FTraceRecord
{
	FName TraceTag;
	FVector Start;
	FVector End;
	ECollisionChannel Channel = ECC_Visibility;
	bool bBlockingHit = false;
};

// A map being played: its levels and actors, clocks, timers, game mode and state, controllers,
// traces against the levels' geometry and the actors' collision, and deferred destruction.
UCLASS()
class UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
	~UWorld() override;

	// A new world with an empty persistent level, named after the map.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, UGameInstance* InGameInstance, FName MapName);

	UPROPERTY()
	TObjectPtr<ULevel> PersistentLevel;

	EWorldType::Type WorldType = EWorldType::Game;
	// The travel address the world was opened with: map and options.
	FURL URL;
	bool bIsTearingDown = false;

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
	bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE; }

	// The map's name, e.g. "L_QIRN_FPS".
	FString GetMapName() const { return MapName; }
	ENetMode GetNetMode() const { return NetMode; }
	// The driver replicating this world: listening on a listen server, connected on a client.
	UNetDriver* GetNetDriver() const { return NetDriver; }
	void SetNetDriver(UNetDriver* InNetDriver) { NetDriver = InNetDriver; }
	// Starts listening for clients on the URL's port: the world becomes a listen server. False
	// (and the world stays as it was) when the port cannot be opened.
	bool Listen(const FURL& InURL);
	// The server travels to the URL's map at the end of the frame and tells its clients to follow.
	bool ServerTravel(const FString& InURL, bool bAbsolute = false, bool bShouldSkipGameNotify = false);
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	void SetNetMode(ENetMode InNetMode) { NetMode = InNetMode; }

	const TArray<TObjectPtr<ULevel>>& GetLevels() const { return Levels; }
	ULevel* GetCurrentLevel() const { return PersistentLevel; }
	const TArray<TObjectPtr<ULevelStreaming>>& GetStreamingLevels() const { return StreamingLevels; }
	void AddStreamingLevel(ULevelStreaming* StreamingLevel);
	// Adds a loaded level's actors and geometry to the world; a streaming level's once it is loaded.
	void AddLevel(ULevel* Level);

	AWorldSettings* GetWorldSettings() const { return WorldSettings; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template<class T>
	T* GetGameInstance() const
	{
		return Cast<T>(OwningGameInstance);
	}
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template<class T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(AuthorityGameMode);
	}
	AGameStateBase* GetGameState() const { return GameState; }
	template<class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}
	void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
	// Spawns the game mode of the class (no class: AGameModeBase) for the URL.
	bool SetGameMode(UClass* GameModeClass);

	FTimerManager& GetTimerManager() const { return *TimerManager; }

	// Seconds of game time (stops while paused), of real time, and the last frame's step.
	double GetTimeSeconds() const { return TimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	double TimeSince(double Time) const { return TimeSeconds - Time; }
	// Paused while the world settings name a pauser.
	bool IsPaused() const;
	// The audio output the world plays through (the process's one output).
	FAudioDeviceHandle GetAudioDevice() const;

	bool HasBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return bActorsInitialized; }
	// Begins play through the game mode's StartPlay (the world settings without one): every actor's
	// BeginPlay; later spawns begin at once.
	void BeginPlay();

	// Ticks the world: the tick groups up to post-physics in order (controllers before their pawns,
	// character movement after its pawn), then the timers and the tickable objects (only those
	// tickable when paused while paused), then the late groups. Destruction happens in CleanupActors.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Removes the actors destroyed this frame from their levels.
	void CleanupActors();
	// Loads the streaming levels that should be loaded and are not yet; one whose map cannot be
	// read stops asking.
	void UpdateLevelStreaming();
	// Ends play of every actor, destroys them and marks the world and its levels as garbage.
	void DestroyWorld(EEndPlayReason::Type Reason = EEndPlayReason::LevelTransition);

	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template<class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template<class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	template<class T>
	T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
		ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Params;
		Params.Owner = Owner;
		Params.Instigator = Instigator;
		Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		Params.bDeferConstruction = true;
		return Cast<T>(SpawnActor(Class, &Transform, Params));
	}
	// AActor::Destroy does this.
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	FDelegateHandle AddOnActorSpawnedHandler(const FOnActorSpawned::FDelegate& InHandler);
	void RemoveOnActorSpawnedHandler(FDelegateHandle InHandle);

	// Logs the player in through the game mode: the controller, its player state and its pawn.
	APlayerController* SpawnPlayActor(UPlayer* Player, ENetRole RemoteRole, const FURL& InURL, const FUniqueNetIdRepl& UniqueId, FString& Error);

	APlayerController* GetFirstPlayerController() const;
	template<class T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerController());
	}
	FConstPlayerControllerIterator GetPlayerControllerIterator() const { return PlayerControllerList.CreateConstIterator(); }
	FConstControllerIterator GetControllerIterator() const { return ControllerList.CreateConstIterator(); }
	int32 GetNumPlayerControllers() const { return PlayerControllerList.Num(); }

	// The first blocking hit of the segment on Channel.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// Overlapping hits nearer than the first blocking one, in distance order, and that blocking hit
	// last. True when there is a blocking hit.
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// A sweep of the shape (approximated by its sweep radius) along the segment.
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// The latest traces (at most 256), oldest first.
	const TArray<FTraceRecord>& GetRecordedTraces() const { return RecordedTraces; }
	void ClearRecordedTraces() { RecordedTraces.Reset(); }

private:
	friend class AActor;
	friend class AController;
	friend class APlayerController;
	friend class AGameModeBase;
	friend class UEngine;
	friend class AWorldSettings;

	// Gathers the hits of the segment (inflated by Radius) on the channel, nearest first.
	void GatherHits(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, double Radius, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam, bool bStopAtFirstBlock) const;
	// The nearest blocking hit of the segment (inflated by Radius), recorded as a trace.
	bool TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, double Radius, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const;
	void RecordTrace(const FCollisionQueryParams& Params, const FVector& Start, const FVector& End, ECollisionChannel Channel, bool bHit) const;
	// Whether the shape at the transform would overlap something that blocks ObjectType.
	bool EncroachingBlockingGeometry(const AActor* TestActor, const FVector& Location) const;
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);
	void TickGroup(ETickingGroup Group, ELevelTick TickType, float DeltaSeconds, bool bPaused);

	UPROPERTY()
	TArray<TObjectPtr<ULevel>> Levels;
	UPROPERTY()
	TArray<TObjectPtr<ULevelStreaming>> StreamingLevels;
	UPROPERTY()
	TObjectPtr<AWorldSettings> WorldSettings;
	UPROPERTY()
	TObjectPtr<AGameModeBase> AuthorityGameMode;
	UPROPERTY()
	TObjectPtr<AGameStateBase> GameState;
	UPROPERTY()
	TObjectPtr<UGameInstance> OwningGameInstance;
	UPROPERTY()
	TObjectPtr<UNetDriver> NetDriver;

	FString MapName;
	ENetMode NetMode = NM_Standalone;
	TUniquePtr<FTimerManager> TimerManager;
	double TimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.0f;
	bool bBegunPlay = false;
	bool bActorsInitialized = false;
	FOnActorSpawned OnActorSpawned;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	TArray<TWeakObjectPtr<AController>> ControllerList;
	// Destroyed this frame (already garbage); they leave their levels in CleanupActors.
	UPROPERTY()
	TArray<TObjectPtr<AActor>> PendingDestroy;
	mutable TArray<FTraceRecord> RecordedTraces;
};
