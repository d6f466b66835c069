#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "Engine/HitResult.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;

// What a navigation agent may do.
struct FNavAgentProperties
{
	bool bCanCrouch = false;
};

// A small headless walker: input sets the horizontal velocity, gravity pulls while falling, the
// capsule stands on whatever blocks ECC_Pawn below it and stops at walls. Ticks after its pawn.
UCLASS()
class UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_BODY()

public:
	UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	float MaxWalkSpeed = 600.0f;
	UPROPERTY()
	float MaxWalkSpeedCrouched = 300.0f;
	UPROPERTY()
	float JumpZVelocity = 420.0f;
	UPROPERTY()
	float GravityScale = 1.0f;
	UPROPERTY()
	float AirControl = 0.05f;
	UPROPERTY()
	float CrouchedHalfHeight = 40.0f;
	UPROPERTY()
	uint8 bWantsToCrouch : 1;
	// How fast input changes the walking velocity; with it, ground friction and walking braking
	// all 0 the horizontal velocity stays as the pawn set it.
	UPROPERTY()
	float MaxAcceleration = 2048.0f;
	UPROPERTY()
	float GroundFriction = 8.0f;
	UPROPERTY()
	float BrakingDecelerationWalking = 2048.0f;
	UPROPERTY()
	float BrakingDecelerationFalling = 0.0f;
	UPROPERTY()
	float BrakingFrictionFactor = 2.0f;
	UPROPERTY()
	float FallingLateralFriction = 0.0f;
	UPROPERTY()
	float MaxStepHeight = 45.0f;
	UPROPERTY()
	float PerchRadiusThreshold = 0.0f;
	UPROPERTY()
	bool bOrientRotationToMovement = false;
	UPROPERTY()
	bool bCanWalkOffLedgesWhenCrouching = false;

	TEnumAsByte<EMovementMode> MovementMode = MOVE_Walking;

	void SetMovementMode(EMovementMode NewMovementMode);
	void DisableMovement() { SetMovementMode(MOVE_None); }
	bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking; }
	bool IsCrouching() const override;
	bool IsWalking() const { return IsMovingOnGround(); }
	float GetMaxSpeed() const override;
	float GetGravityZ() const { return -980.0f * GravityScale; }
	// Starts a jump when on the ground.
	bool DoJump(bool bReplayingMoves);
	ACharacter* GetCharacterOwner() const;
	float GetCrouchedHalfHeight() const { return CrouchedHalfHeight; }
	void SetCrouchedHalfHeight(float NewValue) { CrouchedHalfHeight = NewValue; }
	// Floors steeper than this many degrees are not walked on.
	void SetWalkableFloorAngle(float InWalkableFloorAngle);
	float GetWalkableFloorZ() const { return WalkableFloorZ; }
	FNavAgentProperties& GetNavAgentPropertiesRef() { return NavAgentProps; }
	// Sets the velocity at the start of the next tick and makes the character fall.
	void Launch(const FVector& LaunchVel) { PendingLaunchVelocity = LaunchVel; }
	const FVector& GetPendingLaunchVelocity() const { return PendingLaunchVelocity; }

	FNavAgentProperties NavAgentProps;

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	// Crouches or stands as bWantsToCrouch asks; standing needs head room.
	void UpdateCrouch();
	bool HasHeadRoomToStand() const;
	// Moves the capsule (swept as spheres at its foot, middle and head) by Delta, stopping at the
	// first blocking hit and sliding along it.
	void MoveCapsule(const FVector& Delta);
	// Finds the floor under the capsule; true when it stands within a small distance of it.
	bool FindFloor(FHitResult& OutHit) const;

	FVector PendingLaunchVelocity = FVector::ZeroVector;
	// The cosine of the walkable floor angle.
	float WalkableFloorZ = 0.7f;
};
