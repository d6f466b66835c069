#pragma once

#include "CoreMinimal.h"
#include "Slate/SceneViewport.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine.generated.h"

class APlayerController;
class UGameInstance;
class UGameUserSettings;
class UGameViewportClient;
class UNetDriver;
class UWorld;

enum class EGetWorldErrorMode : uint8
{
	ReturnNull,
	LogAndReturnNull,
	Assert
};

// A world the engine runs, with its travel state.
struct FWorldContext
{
	EWorldType::Type WorldType = EWorldType::None;
	FName ContextHandle;
	UGameInstance* OwningGameInstance = nullptr;
	// The address of the map to open at the end of the frame, when travel is pending.
	FString TravelURL;
	// The address the current world was opened with.
	FURL LastURL;
	// A connection to a server that has not yet said which map it plays; its world is loaded then.
	UNetDriver* PendingNetDriver = nullptr;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

private:
	friend class UEngine;
	UWorld* ThisCurrentWorld = nullptr;
};

// The engine: its world contexts, the game instance, travel between maps and the frame's world tick.
UCLASS()
class UEngine : public UObject
{
	GENERATED_BODY()

public:
	UEngine(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UGameInstance> GameInstance;

	UPROPERTY()
	TObjectPtr<UGameViewportClient> GameViewport;

	// The game viewport in the UI application, which routes the game's input to it.
	TSharedPtr<FSceneViewport> SceneViewport;

	// Creates the game instance of the configured class (Init with its subsystems) and its local player.
	virtual void Init();
	// Ends the game: every world's actors end play (Quit), then the game instances' Shutdown.
	virtual void PreExit();

	// Another game instance with its own world context and local player, initialised, as a second
	// machine in this process would have (the first is GameInstance). Its world opens with Browse.
	UGameInstance* CreateGameInstance(EWorldType::Type WorldType = EWorldType::Game);

	// A net driver of the configured class ([/Script/Engine.Engine] NetDriverClassName, the UDP
	// driver by default) for the world.
	UNetDriver* CreateNetDriver(UWorld* InWorld);

	// The player's settings object (may be null before the engine is up).
	UGameUserSettings* GetGameUserSettings();

	const TArray<FWorldContext>& GetWorldContexts() const { return WorldContexts; }
	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	void DestroyWorldContext(UWorld* InWorld);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld);
	FWorldContext* GetWorldContextFromGameInstance(const UGameInstance* InGameInstance);
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	UWorld* GetCurrentPlayWorld() const;
	// The controller of the first local player in the world, or null.
	APlayerController* GetFirstLocalPlayerController(const UWorld* InWorld) const;

	// Asks for the map of the URL ("L_QIRN_FPS?game=...") to be opened at the end of the frame.
	void SetClientTravel(UWorld* InWorld, const TCHAR* NextURL);
	// Opens the URL's map in the context now. False (the world stays as it was) when the map is
	// unknown or damaged.
	bool LoadMap(FWorldContext& WorldContext, const FURL& URL, FString& Error);
	// LoadMap, falling back to the default map when the URL's map cannot be opened. A URL with a
	// host connects to that server instead: the server's map opens, as a client world, once the
	// server has answered.
	bool Browse(FWorldContext& WorldContext, const FURL& URL, FString& Error);
	// The game's default map (GameDefaultMap of the engine configuration), as a map name.
	static FString GetDefaultMapName();

	// Ticks the worlds (with their timers and tickable objects).
	virtual void Tick(float DeltaSeconds);
	// The end of the frame: actors destroyed this frame are removed, streaming levels asked for
	// load, garbage is collected when 61.1 s of frame time have passed since the last time, then
	// pending travel happens.
	void FinishFrame();

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	void TickWorldTravel(FWorldContext& Context);
	// Pending connections: the map opens once the server answers. Client worlds follow their
	// server's travel and go to the default map when the connection is lost.
	void TickNetClient(FWorldContext& Context, float DeltaSeconds);
	FWorldContext& CreateGameInstanceContext(EWorldType::Type WorldType, UClass* GameInstanceClass);

	TArray<FWorldContext> WorldContexts;
	int32 NextContextHandle = 0;
};

extern UEngine* GEngine;

// The engine loop ends after the frame in which exit was requested.
void RequestEngineExit(const TCHAR* ReasonString);
bool IsEngineExitRequested();
// Lets a later run of the loop (tests) start again.
void ResetEngineExitRequest();
