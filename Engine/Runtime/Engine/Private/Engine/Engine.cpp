#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameUserSettings.h"
#include "Maps/MapLoader.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

UEngine* GEngine = nullptr;

namespace
{
bool GEngineExitRequested = false;

const TCHAR* GameMapsSection = TEXT("/Script/EngineSettings.GameMapsSettings");
}

void RequestEngineExit(const TCHAR* ReasonString) { GEngineExitRequested = true; }

bool IsEngineExitRequested() { return GEngineExitRequested; }

void ResetEngineExitRequest() { GEngineExitRequested = false; }

UEngine::UEngine(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UEngine::Init()
{
	FString GameInstanceClassName;
	UClass* GameInstanceClass = nullptr;
	if (GConfig && GConfig->GetString(GameMapsSection, TEXT("GameInstanceClass"), GameInstanceClassName, GEngineIni))
	{
		GameInstanceClass = FindObject<UClass>(nullptr, *GameInstanceClassName);
	}
	if (!GameInstanceClass || !GameInstanceClass->IsChildOf(UGameInstance::StaticClass()) || GameInstanceClass->HasAnyClassFlags(CLASS_Abstract))
	{
		GameInstanceClass = UGameInstance::StaticClass();
	}
	GameViewport = NewObject<UGameViewportClient>(this);
	FWorldContext& Context = CreateNewWorldContext(EWorldType::Game);
	GameInstance = NewObject<UGameInstance>(this, GameInstanceClass);
	Context.OwningGameInstance = GameInstance;
	GameInstance->SetWorldContext(&Context);
	GameInstance->Init();
	FString Error;
	GameInstance->CreateInitialPlayer(Error);
}

void UEngine::PreExit()
{
	// As on the engine: the actors end play first, then the game instance shuts down while its
	// world is still its current one.
	for (FWorldContext& Context : WorldContexts)
	{
		if (UWorld* World = Context.World())
		{
			World->DestroyWorld(EEndPlayReason::Quit);
		}
	}
	if (GameInstance)
	{
		GameInstance->Shutdown();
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
	if (!FMapLoader::Load(MapName, Map, Error))
	{
		return false;
	}
	FCoreUObjectDelegates::PreLoadMap.Broadcast(MapName);

	UGameInstance* OwningGameInstance = WorldContext.OwningGameInstance;
	if (UWorld* OldWorld = WorldContext.World())
	{
		OldWorld->DestroyWorld(EEndPlayReason::LevelTransition);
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

	UWorld* World = UWorld::CreateWorld(WorldContext.WorldType, OwningGameInstance, FName(*MapName));
	WorldContext.SetCurrentWorld(World);
	WorldContext.LastURL = URL;
	World->URL = URL;
	World->URL.Map = MapName;
	if (URL.HasOption(TEXT("listen")))
	{
		World->SetNetMode(NM_ListenServer);
	}
	FMapLoader::Populate(Map, *World);

	World->SetGameMode(FMapLoader::ChooseGameModeClass(Map, URL));
	FString GameError;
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
	if (LoadMap(WorldContext, URL, Error))
	{
		return true;
	}
	const FString DefaultMap = GetDefaultMapName();
	if (DefaultMap.IsEmpty() || DefaultMap == FMapLoader::MapNameFromPath(URL.Map))
	{
		return false;
	}
	FString DefaultError;
	return LoadMap(WorldContext, FURL(DefaultMap), DefaultError);
}

void UEngine::Tick(float DeltaSeconds)
{
	for (int32 Index = 0; Index < WorldContexts.Num(); ++Index)
	{
		if (UWorld* World = WorldContexts[Index].World())
		{
			World->Tick(LEVELTICK_All, DeltaSeconds);
		}
	}
}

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
	Context.TravelURL.Empty();
	FString Error;
	Browse(Context, URL, Error);
}

void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEngine* This = static_cast<UEngine*>(InThis);
	for (FWorldContext& Context : This->WorldContexts)
	{
		Collector.AddReferencedObject(Context.ThisCurrentWorld, This);
		Collector.AddReferencedObject(Context.OwningGameInstance, This);
	}
}
