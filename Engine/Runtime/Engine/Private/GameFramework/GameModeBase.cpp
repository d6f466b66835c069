/*
 * Takes players from login to a possessed pawn, and also counts players and handles pausing. Login
 * spawns a controller and gives it an id and a name; PostLogin then sets the HUD and starts the
 * player. RestartPlayer picks a start, spawns a pawn if the controller has none, and ends in
 * FinishRestartPlayer, which possesses it. The class members set in the constructor decide what is
 * spawned; some have a built-in fallback when empty, but an empty pawn class means no pawn.
 */
#include "GameFramework/GameModeBase.h"
#include "EngineUtils.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"

namespace
{
// A start is taken while a pawn stands this close to it.
constexpr double OccupiedRadius = 100.0;
// The height limit keeps a pawn on another storey, say 300 above, from blocking a start.
constexpr double OccupiedHeight = 200.0;
// Longer requested names are cut to this length, not refused.
constexpr int32 MaxPlayerNameLength = 20;
}

AGameModeBase::AGameModeBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	GameStateClass = AGameStateBase::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
	PlayerStateClass = APlayerState::StaticClass();
	DefaultPawnClass = ADefaultPawn::StaticClass();
	HUDClass = AHUD::StaticClass();
	DefaultPlayerName = TEXT("Player");
	bHidden = true;
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) { OptionsString = Options; }

void AGameModeBase::InitGameState()
{
	UWorld* World = GetWorld();
	// Runs its body once: an existing game state is kept.
	if (!World || GameState)
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags = RF_Transient;
	UClass* Class = GameStateClass.Get() ? GameStateClass.Get() : AGameStateBase::StaticClass();
	GameState = Cast<AGameStateBase>(World->SpawnActor(Class, nullptr, nullptr, Params));
	if (GameState)
	{
		GameState->GameModeClass = GetClass();
		// Links the game state back to this game mode; this happens after spawning, so the link is
		// not yet there while the game state is being spawned.
		GameState->AuthorityGameMode = this;
	}
}

void AGameModeBase::StartPlay()
{
	if (GameState)
	{
		GameState->HandleBeginPlay();
	}
}

bool AGameModeBase::HasMatchStarted() const { return GameState && GameState->HasMatchStarted(); }

// Returns a controller with an empty ErrorMessage, or null with the reason in ErrorMessage. A
// controller that fails its setup is destroyed here, so the caller has nothing to clean up.
APlayerController* AGameModeBase::Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
	const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage)
{
	APlayerController* NewPlayerController = SpawnPlayerController(InRemoteRole, Options);
	if (!NewPlayerController)
	{
		ErrorMessage = TEXT("failed to spawn the player controller");
		return nullptr;
	}
	ErrorMessage = InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
	if (!ErrorMessage.IsEmpty())
	{
		NewPlayerController->Destroy();
		return nullptr;
	}
	return NewPlayerController;
}

APlayerController* AGameModeBase::SpawnPlayerController(ENetRole InRemoteRole, const FString& Options)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags = RF_Transient;
	UClass* Class = PlayerControllerClass.Get() ? PlayerControllerClass.Get() : APlayerController::StaticClass();
	APlayerController* Controller = Cast<APlayerController>(World->SpawnActor(Class, nullptr, nullptr, Params));
	// This role marks the controller as driven by a remote client, which
	// AController::IsLocalController relies on.
	if (Controller && InRemoteRole == ROLE_AutonomousProxy)
	{
		Controller->SetRemoteRoleForBackwardsCompat(ROLE_AutonomousProxy);
	}
	return Controller;
}

FString AGameModeBase::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options, const FString& Portal)
{
	if (!NewPlayerController)
	{
		return TEXT("no player controller");
	}
	if (APlayerState* PlayerState = NewPlayerController->PlayerState)
	{
		// The id has to be set before the name, because the default name is built from it.
		PlayerState->SetPlayerId(NextPlayerId++);
	}
	FString InName = UGameplayStatics::ParseOption(Options, TEXT("Name")).Left(MaxPlayerNameLength);
	// With no name in the options, a player with id 7 becomes Player7 under the default prefix.
	if (InName.IsEmpty() && NewPlayerController->PlayerState)
	{
		InName = FString::Printf(TEXT("%s%d"), *DefaultPlayerName, NewPlayerController->PlayerState->GetPlayerId());
	}
	ChangeName(NewPlayerController, InName, false);
	return FString();
}

void AGameModeBase::ChangeName(AController* Controller, const FString& NewName, bool bNameChange)
{
	// An empty name is ignored, so the player keeps the one already set.
	if (Controller && Controller->PlayerState && !NewName.IsEmpty())
	{
		Controller->PlayerState->SetPlayerName(NewName);
	}
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (!NewPlayer)
	{
		return;
	}
	NewPlayer->ClientSetHUD(HUDClass);
	HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::Logout(AController* Exiting) {}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	if (PlayerCanRestart(NewPlayer))
	{
		RestartPlayer(NewPlayer);
	}
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player) { return Player && !Player->IsPendingKillPending(); }

// The first start with a matching tag wins, occupied or not. A name that matches nothing falls
// back to ChoosePlayerStart.
AActor* AGameModeBase::FindPlayerStart(AController* Player, const FString& IncomingName)
{
	if (!IncomingName.IsEmpty())
	{
		const FName IncomingTag(*IncomingName);
		for (APlayerStart* Start : TActorRange<APlayerStart>(GetWorld()))
		{
			if (Start->PlayerStartTag == IncomingTag)
			{
				return Start;
			}
		}
	}
	return ChoosePlayerStart(Player);
}

// Returns the first start with no pawn near it. If all are taken it returns the first one found,
// and null only when the world has none.
AActor* AGameModeBase::ChoosePlayerStart_Implementation(AController* Player)
{
	UWorld* World = GetWorld();
	APlayerStart* First = nullptr;
	for (APlayerStart* Start : TActorRange<APlayerStart>(World))
	{
		if (!First)
		{
			First = Start;
		}
		const FVector Location = Start->GetActorLocation();
		bool bOccupied = false;
		for (APawn* Pawn : TActorRange<APawn>(World))
		{
			const FVector PawnLocation = Pawn->GetActorLocation();
			// Both limits must hold. A pawn 60 and 70 away along X and Y is about 92 from the
			// start, so it occupies it if it is also less than 200 above or below.
			if (FVector::Dist2D(PawnLocation, Location) < OccupiedRadius && FMath::Abs(PawnLocation.Z - Location.Z) < OccupiedHeight)
			{
				bOccupied = true;
				break;
			}
		}
		if (!bOccupied)
		{
			return Start;
		}
	}
	return First;
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	if (!NewPlayer || NewPlayer->IsPendingKillPending())
	{
		return;
	}
	AActor* StartSpot = FindPlayerStart(NewPlayer);
	if (!StartSpot)
	{
		// Without a player start the pawn starts at the controller.
		RestartPlayerAtTransform(NewPlayer, FTransform(FRotator(0.0, NewPlayer->GetControlRotation().Yaw, 0.0), NewPlayer->GetActorLocation()));
		return;
	}
	RestartPlayerAtPlayerStart(NewPlayer, StartSpot);
}

void AGameModeBase::RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot)
{
	if (!NewPlayer || !StartSpot)
	{
		return;
	}
	// Only the yaw is used, so a tilted start does not tilt the player.
	const FRotator StartRotation(0.0, StartSpot->GetActorRotation().Yaw, 0.0);
	// A pawn the controller already has is kept where it is; the start's location matters only for
	// a newly spawned one.
	if (!NewPlayer->GetPawn())
	{
		if (APawn* NewPawn = SpawnDefaultPawnFor(NewPlayer, StartSpot))
		{
			NewPlayer->SetPawn(NewPawn);
		}
	}
	// If spawning failed there is still no pawn, and the restart ends without possession.
	if (NewPlayer->GetPawn())
	{
		FinishRestartPlayer(NewPlayer, StartRotation);
	}
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!NewPlayer)
	{
		return;
	}
	// Follows the same rule as the restart at a player start: an existing pawn is reused and not
	// moved to the transform.
	if (!NewPlayer->GetPawn())
	{
		if (APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform))
		{
			NewPlayer->SetPawn(NewPawn);
		}
	}
	if (NewPlayer->GetPawn())
	{
		FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
	}
}

// StartSpot must not be null; RestartPlayerAtPlayerStart checks it before calling.
APawn* AGameModeBase::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
	const FRotator StartRotation(0.0, StartSpot->GetActorRotation().Yaw, 0.0);
	return SpawnDefaultPawnAtTransform(NewPlayer, FTransform(StartRotation, StartSpot->GetActorLocation()));
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	FActorSpawnParameters Params;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags = RF_Transient;
	// ChoosePlayerStart may return an occupied start, so the pawn is moved aside if possible but
	// spawned even if it still overlaps something.
	Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
	return Cast<APawn>(World->SpawnActor(PawnClass, &SpawnTransform, Params));
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController) { return DefaultPawnClass.Get(); }

// The controller must already have a pawn, which both callers check first.
void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	APawn* Pawn = NewPlayer->GetPawn();
	// Possession comes before the rotation is set, because OnPossess overwrites the control
	// rotation with the pawn's.
	NewPlayer->Possess(Pawn);
	if (APlayerController* PlayerController = Cast<APlayerController>(NewPlayer))
	{
		// Players take the pawn's own rotation, so one who kept a pawn goes on facing the way it
		// faces. Other controllers take the start's rotation.
		PlayerController->ClientSetRotation(Pawn->GetActorRotation(), true);
	}
	else
	{
		NewPlayer->SetControlRotation(StartRotation);
	}
}

int32 AGameModeBase::GetNumPlayers()
{
	int32 Count = 0;
	const UWorld* World = GetWorld();
	if (!World)
	{
		return 0;
	}
	for (FConstPlayerControllerIterator It = World->GetPlayerControllerIterator(); It; ++It)
	{
		const APlayerController* Controller = It->Get();
		// Bots, controllers being destroyed and players still without a player state are not
		// counted.
		if (Controller && !Controller->IsPendingKillPending() && Controller->PlayerState && !Controller->PlayerState->IsABot())
		{
			++Count;
		}
	}
	return Count;
}

// Records the player's state in the world settings as the one who paused. Returns false and
// changes nothing if pausing is not allowed or there is no player state to record.
bool AGameModeBase::SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate)
{
	UWorld* World = GetWorld();
	AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
	if (!Settings || !AllowPausing(PC) || !PC || !PC->PlayerState)
	{
		return false;
	}
	Settings->SetPauserPlayerState(PC->PlayerState);
	return true;
}

bool AGameModeBase::ClearPause()
{
	UWorld* World = GetWorld();
	AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr;
	// Returns false when nobody is recorded as pausing, so true means that this call ended a
	// pause.
	if (!Settings || !Settings->GetPauserPlayerState())
	{
		return false;
	}
	Settings->SetPauserPlayerState(nullptr);
	return true;
}

bool AGameModeBase::IsPaused() const
{
	const UWorld* World = GetWorld();
	return World && World->IsPaused();
}
