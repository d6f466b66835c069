#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "Engine/HitResult.h"
#include "GameFramework/PawnMovementComponent.h"
#include "CharacterMovementComponent.generated.h"

class ACharacter;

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

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	// Moves the capsule (swept as spheres at its foot, middle and head) by Delta, stopping at the
	// first blocking hit and sliding along it.
	void MoveCapsule(const FVector& Delta);
	// Finds the floor under the capsule; true when it stands within a small distance of it.
	bool FindFloor(FHitResult& OutHit) const;
};
