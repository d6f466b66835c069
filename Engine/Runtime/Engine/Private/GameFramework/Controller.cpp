/*
 * Ties a controller to the pawn it drives and to its player state. Possess filters out unusable
 * pawns, and OnPossess releases earlier ties on both sides before making the new one. The
 * controller is registered with the world once its components are initialised and removed at
 * EndPlay, while Destroyed logs it out and gives up pawn and player state.
 */
#include "GameFramework/Controller.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

AController::AController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	bHidden = true;
}

void AController::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AController, PlayerState);
	DOREPLIFETIME(AController, Pawn);
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
	}
}

void AController::Possess(APawn* InPawn)
{
	if (!InPawn || InPawn->IsPendingKillPending())
	{
		return;
	}
	OnPossess(InPawn);
}

void AController::OnPossess(APawn* InPawn)
{
	// A pawn already set through SetPawn is not released here, which lets the game mode assign a
	// new pawn first and possess it afterwards.
	if (Pawn && Pawn != InPawn)
	{
		UnPossess();
	}
	if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
	{
		Previous->UnPossess();
	}
	// Both sides are linked before Restart, so the pawn restarts with its controller and the
	// control rotation in place.
	SetPawn(InPawn);
	InPawn->PossessedBy(this);
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->Restart();
}

void AController::UnPossess()
{
	if (Pawn)
	{
		OnUnPossess();
	}
}

void AController::OnUnPossess()
{
	APawn* OldPawn = Pawn;
	// Cleared first, so the pawn's UnPossessed already finds this controller without a pawn. The
	// check below leaves a pawn alone if another controller holds it.
	SetPawn(nullptr);
	if (OldPawn && OldPawn->GetController() == this)
	{
		OldPawn->UnPossessed();
	}
}

void AController::SetPawn(APawn* InPawn) { Pawn = InPawn; }

void AController::SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (Pawn)
	{
		Pawn->GetActorEyesViewPoint(OutLocation, OutRotation);
	}
	else
	{
		OutLocation = GetActorLocation();
		OutRotation = GetControlRotation();
	}
}

void AController::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const { GetPlayerViewPoint(OutLocation, OutRotation); }

bool AController::IsLocalController() const
{
	const ENetMode NetMode = GetNetMode();
	// On a server, a remote role of autonomous proxy means that a client drives this controller,
	// so it is not local there.
	return NetMode == NM_Standalone || NetMode == NM_Client || GetRemoteRole() != ROLE_AutonomousProxy;
}

bool AController::IsLocalPlayerController() const { return IsPlayerController() && IsLocalController(); }

// False until a player state exists, so the answer can change after InitPlayerState.
bool AController::IsPlayerController() const { return PlayerState && !PlayerState->IsABot(); }

void AController::InitPlayerState()
{
	UWorld* World = GetWorld();
	const AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	UClass* PlayerStateClass = GameMode && GameMode->PlayerStateClass.Get() ? GameMode->PlayerStateClass.Get() : APlayerState::StaticClass();
	// An existing player state is kept, so repeated calls do not spawn a second one.
	if (!World || PlayerState)
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags = RF_Transient;
	PlayerState = Cast<APlayerState>(World->SpawnActor(PlayerStateClass, nullptr, nullptr, Params));
}

void AController::BeginPlay() { Super::BeginPlay(); }

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::EndPlay(EndPlayReason);
}

void AController::Destroyed()
{
	UWorld* World = GetWorld();
	if (World && !World->bIsTearingDown)
	{
		if (AGameModeBase* GameMode = World->GetAuthGameMode())
		{
			// Logout comes before the pawn and player state are given up, so the game mode can
			// still read them.
			GameMode->Logout(this);
		}
	}
	UnPossess();
	if (PlayerState)
	{
		PlayerState->Destroy();
		PlayerState = nullptr;
	}
	Super::Destroyed();
}
