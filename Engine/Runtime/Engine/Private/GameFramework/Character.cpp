/*
 * Builds a character from a capsule root, a mesh and a movement component, and turns requests into
 * state that the movement component acts on. Jump only raises a flag, which the movement tick
 * reads together with CanJump. Crouch and UnCrouch resize the capsule and shift actor and mesh in
 * opposite directions, sharing bIsCrouched and CrouchedStandingHalfHeight.
 */
#include "GameFramework/Character.h"
#include "Components/CapsuleComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "GameFramework/CharacterMovementComponent.h"

FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
FName ACharacter::MeshComponentName(TEXT("CharacterMesh0"));
FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bIsCrouched(false), bPressedJump(false)
{
	BaseEyeHeight = 64.0f;
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	RootComponent = CapsuleComponent;

	Mesh = CreateDefaultSubobject<USkeletalMeshComponent>(MeshComponentName);
	Mesh->SetupAttachment(CapsuleComponent);
	// The offset equals the capsule's half height, so the mesh origin sits at the capsule's
	// bottom.
	Mesh->SetRelativeLocation(FVector(0.0, 0.0, -88.0));
	Mesh->SetCollisionProfileName(FName(TEXT("CharacterMesh")));

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	CharacterMovement->SetUpdatedComponent(CapsuleComponent);
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const { return CharacterMovement; }

// The flag stays up until StopJumping, so a held jump fires again on a tick after landing.
void ACharacter::Jump() { bPressedJump = true; }

void ACharacter::StopJumping() { bPressedJump = false; }

bool ACharacter::CanJump() const { return CharacterMovement && CharacterMovement->IsMovingOnGround() && !bIsCrouched; }

bool ACharacter::CanCrouch() const { return !bIsCrouched && CharacterMovement && CharacterMovement->MovementMode != MOVE_None; }

void ACharacter::Crouch(bool bClientSimulation)
{
	if (!CanCrouch() || !CapsuleComponent)
	{
		return;
	}
	const float Standing = CapsuleComponent->GetUnscaledCapsuleHalfHeight();
	const float Crouched = FMath::Min(CharacterMovement->GetCrouchedHalfHeight(), Standing);
	// From 88 to a crouched 44, the centre drops 44 and the mesh rises 44 relative to it, so both
	// feet and mesh origin stay put.
	CapsuleComponent->SetCapsuleHalfHeight(Crouched);
	// Feet stay where they were.
	AddActorWorldOffset(FVector(0.0, 0.0, Crouched - Standing));
	Mesh->AddRelativeLocation(FVector(0.0, 0.0, Standing - Crouched));
	// UnCrouch and HasHeadRoomToStand both need this height once the capsule has shrunk.
	CrouchedStandingHalfHeight = Standing;
	bIsCrouched = true;
	CharacterMovement->bWantsToCrouch = true;
}

// Does not look for head room itself; UpdateCrouch checks that before calling.
void ACharacter::UnCrouch(bool bClientSimulation)
{
	if (!bIsCrouched || !CapsuleComponent)
	{
		return;
	}
	const float Crouched = CapsuleComponent->GetUnscaledCapsuleHalfHeight();
	CapsuleComponent->SetCapsuleHalfHeight(CrouchedStandingHalfHeight);
	AddActorWorldOffset(FVector(0.0, 0.0, CrouchedStandingHalfHeight - Crouched));
	Mesh->AddRelativeLocation(FVector(0.0, 0.0, Crouched - CrouchedStandingHalfHeight));
	bIsCrouched = false;
	CharacterMovement->bWantsToCrouch = false;
}

void ACharacter::LaunchCharacter(FVector LaunchVelocity, bool bXYOverride, bool bZOverride)
{
	if (!CharacterMovement)
	{
		return;
	}
	FVector Final = LaunchVelocity;
	const FVector Current = CharacterMovement->Velocity;
	// Without overrides, launching (0, 0, 500) while moving at (300, 0, 0) gives (300, 0, 500).
	if (!bXYOverride)
	{
		Final.X += Current.X;
		Final.Y += Current.Y;
	}
	if (!bZOverride)
	{
		Final.Z += Current.Z;
	}
	CharacterMovement->Launch(Final);
}

void ACharacter::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetActorLocation() + FVector(0.0, 0.0, bIsCrouched ? CrouchedEyeHeight : BaseEyeHeight);
	OutRotation = GetViewRotation();
}
