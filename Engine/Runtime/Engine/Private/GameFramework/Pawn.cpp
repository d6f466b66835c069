/*
 * Ties a pawn to the controller that drives it and gathers the movement input it is given.
 * PossessedBy and UnPossessed change the controller, the owner and the player state together, and
 * SetPlayerState keeps the player state's link back to the pawn in step. Look input is passed on
 * to the player controller, while movement input adds up in ControlInputVector until
 * ConsumeMovementInputVector takes it. Ending play by destruction releases the controller.
 */
#include "GameFramework/Pawn.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"

APawn::APawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	bReplicates = true;
}

void APawn::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APawn, PlayerState);
	DOREPLIFETIME(APawn, Controller);
}

void APawn::PostNetReceive()
{
	Super::PostNetReceive();
	// The player state's pawn link follows the pawn's, as possession sets both on the server.
	if (PlayerState && PlayerState->GetPawn() != this)
	{
		PlayerState->SetPawnPrivate(this);
	}
}

void APawn::SetPlayerState(APlayerState* NewPlayerState)
{
	// The old state is unlinked only if it still points here; it may already belong to another
	// pawn, whose link must stay.
	if (PlayerState && PlayerState->GetPawn() == this)
	{
		PlayerState->SetPawnPrivate(nullptr);
	}
	PlayerState = NewPlayerState;
	if (PlayerState)
	{
		PlayerState->SetPawnPrivate(this);
	}
}

bool APawn::IsLocallyControlled() const { return Controller && Controller->IsLocalController(); }

bool APawn::IsPlayerControlled() const { return PlayerState && !PlayerState->IsABot(); }

APlayerController* APawn::GetLocalViewingPlayerController() const
{
	APlayerController* PlayerController = Cast<APlayerController>(Controller);
	return PlayerController && PlayerController->IsLocalController() ? PlayerController : nullptr;
}

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	SetOwner(NewController);
	SetPlayerState(NewController ? NewController->PlayerState.Get() : nullptr);
}

void APawn::UnPossessed()
{
	SetPlayerState(nullptr);
	SetOwner(nullptr);
	Controller = nullptr;
}

// Without a controller this falls back to the actor's own rotation, whereas GetControlRotation
// falls back to zero.
FRotator APawn::GetViewRotation() const { return Controller ? Controller->GetControlRotation() : GetActorRotation(); }

FRotator APawn::GetControlRotation() const { return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator; }

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

FVector APawn::GetVelocity() const
{
	const UPawnMovementComponent* Movement = GetMovementComponent();
	return Movement ? Movement->Velocity : FVector::ZeroVector;
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	const bool bIgnored = Controller && Controller->IsMoveInputIgnored();
	// bForce overrides both the pawn's disabled input and the controller's ignore flag.
	if (bForce || (bInputEnabled && !bIgnored))
	{
		// Calls add up until consumed: two calls along X with scale 0.5 leave an X of 1.
		ControlInputVector += WorldDirection * ScaleValue;
	}
}

FVector APawn::ConsumeMovementInputVector()
{
	// The sum is kept as the last input and then cleared, so the same input is not applied again
	// by the next call.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

void APawn::AddControllerYawInput(float Val)
{
	// Any other kind of controller, or none, drops the input; pitch and roll do the same.
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller); PlayerController && Val != 0.0f)
	{
		PlayerController->AddYawInput(Val);
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller); PlayerController && Val != 0.0f)
	{
		PlayerController->AddPitchInput(Val);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller); PlayerController && Val != 0.0f)
	{
		PlayerController->AddRollInput(Val);
	}
}

UPawnMovementComponent* APawn::GetMovementComponent() const { return FindComponentByClass<UPawnMovementComponent>(); }

void APawn::SpawnDefaultController()
{
	UWorld* World = GetWorld();
	// An existing controller is kept, so calling this again does not spawn a second one.
	if (Controller || !World || !AIControllerClass.Get())
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Instigator = this;
	Params.ObjectFlags = RF_Transient;
	if (AController* NewController = Cast<AController>(World->SpawnActor(AIControllerClass.Get(), nullptr, nullptr, Params)))
	{
		NewController->Possess(this);
	}
}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Other reasons for ending play, such as a level change, leave possession as it is.
	if (Controller && Controller->GetPawn() == this && EndPlayReason == EEndPlayReason::Destroyed)
	{
		Controller->UnPossess();
	}
	Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
	// The GetPawn test makes this do nothing if the controller has already let go of the pawn.
	if (Controller && Controller->GetPawn() == this)
	{
		Controller->UnPossess();
	}
	Super::Destroyed();
}
