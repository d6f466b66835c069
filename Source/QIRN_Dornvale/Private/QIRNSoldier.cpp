/*
 * Runs a first-person soldier: input, movement, weapons, camera and the weapon in view. Tick polls
 * input, lets RunWeaponActions turn presses into Arsenal calls, moves the body, updates the
 * camera, then ticks the Arsenal and the viewmodel with the results. The look direction is kept as
 * Yaw and Pitch in radians, with recoil, flinch and other kicks added to the separate KickPitch
 * and KickYaw. TeleportTo resets this state and makes the soldier alive.
 */
#include "QIRNSoldier.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "QIRNAudio.h"
#include "QIRNPlayerSettings.h"
#include "QIRNRules.h"
#include "QIRNViewmodel.h"

namespace
{
	// Longer frames are cut to this, so below 20 frames a second the steps Tick drives run slower
	// than real time.
	constexpr float MaxFrameTime = 0.05f;
	// In radians, about 87 degrees, just short of straight up or down.
	constexpr float PitchLimit = 1.52f;
	constexpr float InspectTime = 2.4f;
	constexpr float LungeSeconds = 0.14f;
	constexpr float MaxLungeMetres = 3.5f;
	constexpr float MovingSpeed = 1.0f;
}

AQIRNSoldier::AQIRNSoldier(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Arsenal.Loadout.Secondary = TEXT("sidearm");
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	PrimaryActorTick.bCanEverTick = true;
	bUseControllerRotationPitch = false;
	bUseControllerRotationYaw = false;
	bUseControllerRotationRoll = false;

	const FQIRNMoveTuning& Tuning = QIRNRules::GetMoveTuning();
	UCapsuleComponent* Capsule = GetCapsuleComponent();
	// StandH is in metres and the capsule wants half its height in centimetres, hence 50: 1.8
	// gives 90. It may not go below the radius of 34, as a capsule is at least as tall as its two
	// round ends.
	Capsule->InitCapsuleSize(34.0f, FMath::Max(Tuning.StandH * 50.0f, 34.0f));
	Capsule->SetCollisionProfileName(FName(TEXT("Pawn")), true);

	GetMesh()->SetVisibility(false, true);
	GetMesh()->SetCollisionEnabled(ECollisionEnabled::NoCollision);

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(Capsule);
	Camera->bUsePawnControlRotation = false;
	Camera->bEnableFirstPersonFieldOfView = true;
	Camera->bEnableFirstPersonScale = true;
	Camera->FieldOfView = 90.0f;
	Camera->FirstPersonFieldOfView = 70.0f;
	Camera->FirstPersonScale = 0.2f;

	Viewmodel = CreateDefaultSubobject<UQIRNViewmodel>(TEXT("Viewmodel"));
	Viewmodel->SetupAttachment(Camera);

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	// With acceleration, friction and braking at zero, the movement component does not speed up or
	// slow down sideways motion by itself. Gravity, steps and floor checks stay with it.
	Movement->MaxAcceleration = 0.0f;
	Movement->GroundFriction = 0.0f;
	Movement->BrakingDecelerationWalking = 0.0f;
	Movement->BrakingDecelerationFalling = 0.0f;
	Movement->BrakingFrictionFactor = 0.0f;
	Movement->FallingLateralFriction = 0.0f;
	Movement->AirControl = 0.0f;
	Movement->MaxWalkSpeed = 2000.0f;
	Movement->MaxWalkSpeedCrouched = 2000.0f;
	Movement->GravityScale = 1.0f;
	Movement->MaxStepHeight = 40.0f;
	Movement->JumpZVelocity = Tuning.Jump * 100.0f;
	Movement->SetWalkableFloorAngle(50.0f);
	Movement->bOrientRotationToMovement = false;
	Movement->GetNavAgentPropertiesRef().bCanCrouch = true;
	Movement->SetCrouchedHalfHeight(Tuning.CrouchH * 50.0f);
	Movement->bCanWalkOffLedgesWhenCrouching = true;
	Movement->PerchRadiusThreshold = 10.0f;
}

void AQIRNSoldier::BeginPlay()
{
	Super::BeginPlay();
	Viewmodel->Setup();
	Arsenal.Owner = this;
	// Takes over the facing the actor was placed with, turned from degrees into radians.
	Yaw = FMath::DegreesToRadians(static_cast<float>(GetActorRotation().Yaw));
}

void AQIRNSoldier::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Arsenal.ClearProjectiles();
	Super::EndPlay(EndPlayReason);
}

void AQIRNSoldier::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	const float Delta = FMath::Min(DeltaSeconds, MaxFrameTime);
	// Comes first because the steps below read this frame's held and pressed actions.
	PollInput(Delta);

	const bool bActs = bAlive && !bPregame && bCanAct && !bHidden;
	if (bActs)
	{
		RunWeaponActions();
	}
	else if (Arsenal.bCooking && !bAlive)
	{
		// A soldier who dies with a grenade cooking lets go of it. Being hidden or in pregame does
		// not release it.
		Arsenal.ReleaseGrenade();
	}

	TickMovement(Delta);
	UpdateCameraSway(Delta);

	if (bAiming && !bWasAiming)
	{
		PlaySound2D(TEXT("SFX_Aim"), 0.45f);
	}
	bWasAiming = bAiming;

	// Height is left out, so a jump or fall on the spot does not count as moving.
	const float Speed = static_cast<float>(FVector(MoveVelocity.X, MoveVelocity.Y, 0.0).Size());
	if (bActs)
	{
		Arsenal.Tick(Delta, bFireHeld, PressedActions.Contains(FName(TEXT("fire"))), AdsBlend, Speed > MovingSpeed, bSprinting, bCrouchToggle || bCrouched,
			!IsOnGround());
	}
	else
	{
		// The Arsenal is ticked with neutral input when the soldier cannot act, so time still
		// passes for it.
		Arsenal.Tick(Delta, false, false, 0.0f, false, false, false, false);
	}
	Viewmodel->TickViewmodel(Delta, AdsBlend, Speed, BobPhase, LookYaw, LookPitch, bSprinting);
	Viewmodel->SetWeaponVisible(bAlive && !bScoped && !bHidden && !bExternalView);
}

// At most one weapon change is taken per frame, weapon1 ahead of weapon2 ahead of swap. The other
// actions are tested one by one and can happen in the same frame.
void AQIRNSoldier::RunWeaponActions()
{
	const auto Pressed = [this](const TCHAR* Action) { return PressedActions.Contains(FName(Action)); };
	if (Pressed(TEXT("weapon1")))
	{
		Arsenal.SelectSlot(0);
	}
	else if (Pressed(TEXT("weapon2")))
	{
		Arsenal.SelectSlot(1);
	}
	else if (Pressed(TEXT("swap")))
	{
		Arsenal.CycleWeapon();
	}
	if (Pressed(TEXT("reload")))
	{
		Arsenal.TryReload();
	}
	if (Pressed(TEXT("melee")))
	{
		Arsenal.Melee();
	}
	if (Pressed(TEXT("lethal")))
	{
		Arsenal.PullPin();
	}
	// Tests whether the button is held rather than waiting for a release, and comes after PullPin,
	// so a tap that is already over can be released in the same frame.
	if (Arsenal.bCooking && !bLethalHeld)
	{
		Arsenal.ReleaseGrenade();
	}
	if (Pressed(TEXT("tactical")))
	{
		Arsenal.ThrowTactical();
	}
	if (Pressed(TEXT("inspect")) && Viewmodel->Poses.ReloadTime <= 0.0f)
	{
		Viewmodel->Poses.InspectTime = InspectTime;
	}
}

// Updates the sway once more so that the view is current when it is read. An external view then
// replaces the camera's place and field of view.
void AQIRNSoldier::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	UpdateCameraSway(DeltaTime);
	if (bExternalView)
	{
		Camera->SetWorldLocationAndRotation(ExternalViewLocation, ExternalViewRotation);
		Camera->SetFieldOfView(GQIRNFieldOfView);
	}
	Camera->GetCameraView(DeltaTime, OutResult);
}

FRotator AQIRNSoldier::GetViewRotation() const { return ViewRotation; }

FVector AQIRNSoldier::GetMuzzleLocation() const { return Viewmodel->GetMuzzleLocation(Camera, CameraFov); }

void AQIRNSoldier::SetViewmodelWeapon(const FString& GunId) { Viewmodel->SetWeapon(GunId); }

FQIRNViewmodelPoses& AQIRNSoldier::GetViewmodelPoses() { return Viewmodel->Poses; }

// Roll is left out because it turns the picture around the aim line without moving that line.
FVector AQIRNSoldier::GetAimDirection() const { return FRotator(ViewRotation.Pitch, ViewRotation.Yaw, 0.0).Vector(); }

// The actor's origin is the middle of the capsule, so the feet are half its height below.
FVector AQIRNSoldier::GetFootLocation() const
{
	const UCapsuleComponent* Capsule = GetCapsuleComponent();
	const double HalfHeight = Capsule ? Capsule->GetScaledCapsuleHalfHeight() : 0.0;
	return (GetRootComponent() ? GetActorLocation() : FVector::ZeroVector) - FVector(0.0, 0.0, HalfHeight);
}

bool AQIRNSoldier::IsOnGround() const { return GetCharacterMovement() && GetCharacterMovement()->IsMovingOnGround(); }

// Splits the recoil: of an Up of 0.02, 0.011 moves the look pitch itself and 0.009 goes into
// KickPitch, while Side is halved between the two. Only the look pitch is clamped here.
void AQIRNSoldier::AddRecoil(float Up, float Side, float Recover)
{
	KickRecover = Recover;
	KickPitch += Up * 0.45f;
	Pitch = FMath::Clamp(Pitch + Up * 0.55f, -PitchLimit, PitchLimit);
	Yaw += Side * 0.5f;
	KickYaw += Side * 0.5f;
}

void AQIRNSoldier::AddViewKick(float InPitch, float InYaw)
{
	KickPitch += InPitch;
	KickYaw += InYaw;
}

// Sets a level velocity that covers the distance in 0.14 seconds: 2 m needs about 14.3 m/s, and
// the cap of 3.5 m gives 25. A direction straight up or down gives no velocity.
void AQIRNSoldier::StartLunge(const FVector& Direction, float Distance)
{
	FVector Flat(Direction.X, Direction.Y, 0.0);
	const double SizeSquared = Flat.SizeSquared();
	if (SizeSquared < 1e-8)
	{
		Flat = FVector::ZeroVector;
	}
	else if (SizeSquared != 1.0)
	{
		Flat /= FMath::Sqrt(SizeSquared);
	}
	LungeVelocity = Flat * (FMath::Min(Distance, MaxLungeMetres) / LungeSeconds);
	LungeTime = LungeSeconds;
}

// Damage of 40 or more counts in full and 20 as half. At full strength an R1 of 1 kicks the pitch
// by 0.03, and an R2 of 0 or 1 the yaw by 0.025 to one side or the other. bTough cuts both to 40
// percent.
void AQIRNSoldier::ApplyFlinch(float Damage, bool bTough)
{
	const float K = FMath::Min(Damage * 0.025f, 1.0f);
	const float R1 = static_cast<float>(FMath::Rand()) / 32767.0f;
	const float R2 = static_cast<float>(FMath::Rand()) / 32767.0f;
	const float Share = bTough ? 0.4f : 1.0f;
	KickPitch += K * Share * (0.006f + 0.024f * R1);
	KickYaw += K * Share * 0.05f * (R2 - 0.5f);
}

// Puts the soldier on the ground near Point and clears kicks, timers and motion that would
// otherwise carry over. InYaw is in degrees, unlike the stored Yaw.
void AQIRNSoldier::TeleportTo(const FVector& Point, float InYaw)
{
	static const FName SpawnTag(TEXT("QIRNSpawn"));
	FVector Ground = Point;
	if (UWorld* World = GetWorld())
	{
		FHitResult Hit;
		FCollisionQueryParams Params(SpawnTag, false, this);
		// Searches from 1 m above Point to 3 m below it. If nothing is hit, Point itself counts as
		// the ground.
		if (World->LineTraceSingleByChannel(Hit, Point + FVector(0, 0, 100), Point - FVector(0, 0, 300), ECC_Visibility, Params))
		{
			Ground = Hit.ImpactPoint + FVector(0, 0, 1);
		}
	}
	UnCrouch();
	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->bWantsToCrouch = false;
	// The half height lifts the capsule's centre so that the feet meet the ground, with 2 cm to
	// spare.
	SetActorLocationAndRotation(Ground + FVector(0, 0, GetCapsuleComponent()->GetScaledCapsuleHalfHeight() + 2.0), FRotator(0.0, InYaw, 0.0), false, nullptr,
		ETeleportType::TeleportPhysics);
	Movement->Velocity = FVector::ZeroVector;
	Movement->SetMovementMode(MOVE_Walking);

	Yaw = FMath::DegreesToRadians(InYaw);
	Pitch = 0.0f;
	MoveState = EQIRNMove::Normal;
	bCrouchToggle = false;
	KickPitch = 0.0f;
	KickYaw = 0.0f;
	TacTimer = 0.0f;
	TacRecharge = 0.0f;
	StunTime = 0.0f;
	LungeTime = 0.0f;
	MoveVelocity = FVector::ZeroVector;
	bAlive = true;
}

void AQIRNSoldier::PlayMoveSound(const FString& Name)
{
	// Names other than jump and slide get the roll sound.
	const TCHAR* Sound = Name.Equals(TEXT("jump"), ESearchCase::IgnoreCase)	   ? TEXT("SFX_Jump")
						 : Name.Equals(TEXT("slide"), ESearchCase::IgnoreCase) ? TEXT("SFX_Slide")
																			   : TEXT("SFX_Roll");
	PlaySound2D(Sound, 0.6f);
}

void AQIRNSoldier::PlaySound2D(const TCHAR* Name, float Volume)
{
	if (UQIRNAudio* Audio = UQIRNAudio::Get(this))
	{
		Audio->PlaySound2D(Name, Volume, 1.0f);
	}
}

const FQIRNMoveTuning& AQIRNSoldier::GetTuning() const { return QIRNRules::GetMoveTuning(Arsenal.GetRules()); }

// Null when CurrentSlot is not a valid index. The pointer leads into Slots, so do not keep it past
// a change to that array.
const FQIRNGun* AQIRNSoldier::GetCurrentGun() const
{
	return Arsenal.Slots.IsValidIndex(Arsenal.CurrentSlot) ? &Arsenal.Slots[Arsenal.CurrentSlot].Gun : nullptr;
}

bool AQIRNSoldier::HasPerk(const TCHAR* Perk) const
{
	for (const FString& Each : Arsenal.Loadout.Perks)
	{
		if (Each.Equals(Perk, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}
