#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"
#include "GameFramework/Pawn.h"
#include "Character.generated.h"

class UCapsuleComponent;
class UCharacterMovementComponent;
class USkeletalMeshComponent;

// A pawn that walks: a capsule root ("CollisionCylinder"), a mesh ("CharacterMesh0") and a
// character movement component ("CharMoveComp").
UCLASS()
class ACharacter : public APawn
{
	GENERATED_BODY()

public:
	ACharacter(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	uint8 bIsCrouched : 1;

	UPROPERTY()
	uint8 bPressedJump : 1;

	UPROPERTY()
	float CrouchedEyeHeight = 40.0f;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	USkeletalMeshComponent* GetMesh() const { return Mesh; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	UPawnMovementComponent* GetMovementComponent() const override;

	virtual void Jump();
	virtual void StopJumping();
	virtual bool CanJump() const;
	virtual void Crouch(bool bClientSimulation = false);
	virtual void UnCrouch(bool bClientSimulation = false);
	bool CanCrouch() const;
	virtual void Landed(const FHitResult& Hit) {}
	// Hands the velocity to the movement for its next tick, each part added or, when overridden,
	// replacing the current one.
	virtual void LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride);

	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	static FName CapsuleComponentName;
	static FName MeshComponentName;
	static FName CharacterMovementComponentName;

private:
	UPROPERTY()
	TObjectPtr<UCapsuleComponent> CapsuleComponent;
	UPROPERTY()
	TObjectPtr<USkeletalMeshComponent> Mesh;
	UPROPERTY()
	TObjectPtr<UCharacterMovementComponent> CharacterMovement;

	// The capsule's half height before crouching.
	friend class UCharacterMovementComponent;
	float CrouchedStandingHalfHeight = 88.0f;
};
