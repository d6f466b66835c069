#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "QIRNArsenal.h"
#include "QIRNArsenalOwner.h"
#include "QIRNSoldier.generated.h"

class UCameraComponent;
class UQIRNViewmodel;
struct FMinimalViewInfo;
struct FQIRNMoveTuning;

// The soldier's movement state.
UENUM()
enum class EQIRNMove : uint8
{
	Normal,
	Slide,
	Roll,
	Dive
};

// The local player's first-person soldier: it polls its controller's keys, mouse and gamepad each
// frame into named actions, held flags and axes, drives its weapon set from them, moves itself on
// top of the character movement and places its own camera. The match decides whether it is alive,
// frozen, stunned or hidden. Lengths in cm unless in metres ("m"), angles in radians unless in
// degrees. Game thread only.
UCLASS()
class AQIRNSoldier : public ACharacter, public IQIRNArsenalOwner
{
	GENERATED_BODY()

public:
	AQIRNSoldier(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Tick(float DeltaSeconds) override;
	void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult) override;
	FRotator GetViewRotation() const override;

	// The weapon set's owner.
	AActor* GetArsenalActor() const override { return const_cast<AQIRNSoldier*>(this); }
	FVector GetEyeLocation() const override { return EyeLocation; }
	// The unit vector of the view rotation, roll ignored.
	FVector GetAimDirection() const override;
	// The feet: the actor's location less the capsule's scaled half height.
	FVector GetFootLocation() const override;
	// Where the first-person gun's muzzle is drawn, for the camera's field of view.
	FVector GetMuzzleLocation() const override;
	// Kicks the view up and sideways at once and sets how fast the kick recovers.
	void AddRecoil(float Up, float Side, float Recover) override;
	void AddViewKick(float InPitch, float InYaw) override;
	// A knife lunge covering the distance (at most 3.5 m) along Direction's horizontal part in 0.14 s.
	void StartLunge(const FVector& Direction, float Distance) override;
	void SetViewmodelWeapon(const FString& GunId) override;
	FQIRNViewmodelPoses& GetViewmodelPoses() override;

	bool IsOnGround() const;
	// The view kick of a hit; four tenths of it when tough.
	void ApplyFlinch(float Damage, bool bTough);
	// Places the soldier standing on the ground under Point, facing Yaw degrees, alive and with its
	// movement state reset.
	void TeleportTo(const FVector& Point, float InYaw);
	// A dive along Forward's horizontal part.
	void StartDive(const FVector& Forward);
	// "jump", "slide", or any other name for the roll sound.
	void PlayMoveSound(const FString& Name);

	// Turns this frame's keys into the input values below; nothing is pressed or held without a
	// player controller or with input disabled.
	void PollInput(float DeltaSeconds);
	// The movement model, the look and the camera values of one frame.
	void TickMovement(float DeltaSeconds);
	// Places the camera from the movement's values.
	void UpdateCameraSway(float DeltaSeconds);

	UPROPERTY(VisibleAnywhere)
	TObjectPtr<UCameraComponent> Camera;

	UPROPERTY(VisibleAnywhere)
	TObjectPtr<UQIRNViewmodel> Viewmodel;

	FQIRNArsenal Arsenal;

	// Set by the match.
	bool bAlive = false;
	bool bPregame = false;
	bool bCanAct = true;
	float StunTime = 0.0f;
	bool bHidden = false;
	bool bInputEnabled = true;
	bool bExternalView = false;
	FVector ExternalViewLocation = FVector::ZeroVector;
	FRotator ExternalViewRotation = FRotator::ZeroRotator;

	// This frame's input.
	float MoveRight = 0.0f;
	float MoveForward = 0.0f;
	float LookYaw = 0.0f;
	float LookPitch = 0.0f;
	bool bFireHeld = false;
	bool bAimHeld = false;
	bool bSprintHeld = false;
	bool bLethalHeld = false;
	bool bScoreboardHeld = false;
	TSet<FName> PressedActions;
	bool bUsingGamepad = false;
	double LastSprintTapTime = 0.0;
	bool bStickSprint = false;

	// Movement state.
	float Yaw = 0.0f;
	float Pitch = 0.0f;
	bool bCrouchToggle = false;
	bool bCrouched = false;
	bool bSprinting = false;
	bool bAiming = false;
	EQIRNMove MoveState = EQIRNMove::Normal;
	float MoveTimer = 0.0f;
	FVector RollDirection = FVector(1, 0, 0);
	// Metres.
	float CamDrop = 0.0f;
	float SlideTilt = 0.0f;
	float RollSpin = 0.0f;
	float BobPhase = 0.0f;
	// Degrees.
	float SprintFovAdd = 0.0f;
	float KickPitch = 0.0f;
	float KickYaw = 0.0f;
	float AdsBlend = 0.0f;
	float KickRecover = 9.0f;
	float TacTimer = 0.0f;
	float TacRecharge = 0.0f;
	bool bTacActive = false;
	float LungeTime = 0.0f;
	// m/s.
	FVector LungeVelocity = FVector::ZeroVector;
	FVector MoveVelocity = FVector::ZeroVector;
	// Metres.
	float StepDistance = 0.0f;
	bool bWasOnGround = true;
	float AirTime = 0.0f;
	bool bWasAiming = false;
	bool bScoped = false;
	float ScopeSwayTime = 0.0f;

	// The camera of this frame.
	FVector EyeLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	float CameraFov = 90.0f;

private:
	void RunWeaponActions();
	// The look input turned into Yaw and Pitch.
	void ApplyLook();
	const FQIRNMoveTuning& GetTuning() const;
	const FQIRNGun* GetCurrentGun() const;
	bool HasPerk(const TCHAR* Perk) const;
	void PlaySound2D(const TCHAR* Name, float Volume);
};
