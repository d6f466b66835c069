/*
 * Connects a player, local or remote, to input, view and HUD. Key and axis events go into a
 * PlayerInput object, which TickActor processes before PlayerTick runs. Look input turns
 * ControlRotation, while the view itself comes from a camera manager spawned during
 * initialization. The controller also spawns the HUD, and it destroys both HUD and camera manager
 * when it is destroyed itself.
 */
#include "GameFramework/PlayerController.h"
#include "Camera/PlayerCameraManager.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetConnection.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerInput.h"

APlayerController::APlayerController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bShowMouseCursor(false)
{
	PrimaryActorTick.bTickEvenWhenPaused = true;
	bReplicates = true;
	// Other clients do not receive this controller, which IsLocalController relies on when it
	// treats every controller on a client as local.
	bOnlyRelevantToOwner = true;
}

UNetConnection* APlayerController::GetNetConnection() const
{
	// Player is a net connection for a remote player and a ULocalPlayer for a local one, so the
	// cast tells them apart.
	if (UNetConnection* Connection = Cast<UNetConnection>(Player))
	{
		return Connection;
	}
	return NetConnection;
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// A client does not make its own player state; it receives the server's by replication.
	if (GetNetMode() != NM_Client)
	{
		InitPlayerState();
	}
	if (UWorld* World = GetWorld())
	{
		FActorSpawnParameters Params;
		Params.Owner = this;
		Params.ObjectFlags = RF_Transient;
		PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(Params);
		if (PlayerCameraManager)
		{
			PlayerCameraManager->PCOwner = this;
		}
	}
	PlayerInput = NewObject<UPlayerInput>(this);
}

bool APlayerController::InputKey(const FKey Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	if (!PlayerInput || !Key.IsValid())
	{
		return false;
	}
	// Other event types, such as repeats, are accepted with a true result but queue nothing, since
	// the key is already down.
	if (EventType == IE_Pressed || EventType == IE_DoubleClick)
	{
		PlayerInput->PressKey(Key);
	}
	else if (EventType == IE_Released)
	{
		PlayerInput->ReleaseKey(Key);
	}
	return true;
}

bool APlayerController::InputAxis(const FKey Key, float Delta, bool bGamepad)
{
	if (!PlayerInput || !Key.IsValid())
	{
		return false;
	}
	if (Key == EKeys::MouseX)
	{
		PlayerInput->AddMouseDelta(Delta, 0.0f);
	}
	else if (Key == EKeys::MouseY)
	{
		PlayerInput->AddMouseDelta(0.0f, Delta);
	}
	else
	{
		PlayerInput->SetAxis(Key, Delta);
	}
	return true;
}

// Reads the state left by the last ProcessInputStack, so a press queued since then does not show
// yet.
bool APlayerController::IsInputKeyDown(const FKey& Key) const { return PlayerInput && PlayerInput->IsPressed(Key); }

bool APlayerController::WasInputKeyJustPressed(const FKey& Key) const { return PlayerInput && PlayerInput->WasJustPressed(Key); }

float APlayerController::GetInputAnalogKeyState(const FKey& Key) const { return PlayerInput ? PlayerInput->GetRawKeyValue(Key) : 0.0f; }

void APlayerController::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	if (PlayerInput)
	{
		// Must come before PlayerTick, or code there would see the key state of the previous
		// frame.
		PlayerInput->ProcessInputStack(DeltaTime);
	}
	PlayerTick(DeltaTime);
	Super::TickActor(DeltaTime, TickType, ThisTickFunction);
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData) { CurrentInputModeDebugString = InData.GetDebugDisplayName(); }

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	Player = InPlayer;
	if (InPlayer)
	{
		// Links the player back to this controller; EndPlay undoes it.
		InPlayer->PlayerController = this;
	}
}

ULocalPlayer* APlayerController::GetLocalPlayer() const { return Cast<ULocalPlayer>(Player); }

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// The old HUD goes first, so replacing it does not leave two HUD actors behind.
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.Instigator = GetInstigator();
	Params.ObjectFlags = RF_Transient;
	// A null class falls back to the plain AHUD.
	MyHUD = Cast<AHUD>(World->SpawnActor(NewHUDClass.Get() ? NewHUDClass.Get() : AHUD::StaticClass(), nullptr, nullptr, Params));
	if (MyHUD)
	{
		MyHUD->PlayerOwner = this;
	}
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->GetCameraViewPoint(OutLocation, OutRotation);
		return;
	}
	Super::GetPlayerViewPoint(OutLocation, OutRotation);
}

void APlayerController::ClientSetRotation_Implementation(const FRotator& NewRotation, bool bResetCamera) { SetControlRotation(NewRotation); }

void APlayerController::AddYawInput(float Val)
{
	if (!IsLookInputIgnored())
	{
		// Normalizing keeps the angle within -180 to 180: 170 plus 20 gives 190, stored as -170.
		ControlRotation.Yaw = FRotator::NormalizeAxis(ControlRotation.Yaw + Val);
	}
}

void APlayerController::AddPitchInput(float Val)
{
	if (IsLookInputIgnored())
	{
		return;
	}
	const float Min = PlayerCameraManager ? PlayerCameraManager->ViewPitchMin : -89.9f;
	const float Max = PlayerCameraManager ? PlayerCameraManager->ViewPitchMax : 89.9f;
	// Normalizing has to come before the clamp. A pitch held as 350 plus 5 gives 355, which
	// becomes -5 and stays within the default limits; clamped directly it would jump to the upper
	// limit.
	ControlRotation.Pitch = FMath::Clamp(FRotator::NormalizeAxis(ControlRotation.Pitch + Val), static_cast<double>(Min), static_cast<double>(Max));
}

void APlayerController::AddRollInput(float Val) { ControlRotation.Roll = FRotator::NormalizeAxis(ControlRotation.Roll + Val); }

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, EViewTargetBlendFunction BlendFunc, float BlendExp, bool bLockOutgoing)
{
	if (PlayerCameraManager)
	{
		PlayerCameraManager->SetViewTarget(NewViewTarget, FViewTargetTransitionParams{BlendTime, BlendFunc, BlendExp, bLockOutgoing});
	}
}

AActor* APlayerController::GetViewTarget() const { return PlayerCameraManager ? PlayerCameraManager->GetViewTarget() : nullptr; }

bool APlayerController::SetPause(bool bPause)
{
	UWorld* World = GetWorld();
	// The game mode exists only on the server, so on a client this method returns false and pauses
	// nothing.
	AGameModeBase* GameMode = World ? World->GetAuthGameMode() : nullptr;
	if (!GameMode)
	{
		return false;
	}
	return bPause ? GameMode->SetPause(this) : GameMode->ClearPause();
}

bool APlayerController::IsPaused() const
{
	const UWorld* World = GetWorld();
	return World && World->IsPaused();
}

bool APlayerController::IsLocalController() const
{
	// A dedicated server has no local players, and a client or standalone game has only its own
	// controllers. A listen server holds both kinds, so there the type of Player decides.
	switch (GetNetMode())
	{
	case NM_DedicatedServer:
		return false;
	case NM_Client:
	case NM_Standalone:
		return true;
	default:
		return Cast<ULocalPlayer>(Player) != nullptr;
	}
}

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// If the player has already been given another controller, that newer link must stay.
	if (Player && Player->PlayerController == this)
	{
		Player->PlayerController = nullptr;
	}
	Super::EndPlay(EndPlayReason);
}

void APlayerController::Destroyed()
{
	if (MyHUD)
	{
		MyHUD->Destroy();
	}
	if (PlayerCameraManager)
	{
		PlayerCameraManager->Destroy();
	}
	Super::Destroyed();
}
