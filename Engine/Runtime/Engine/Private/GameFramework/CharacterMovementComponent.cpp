/*
 * Moves a character by sweeping spheres through the world once per tick. TickComponent consumes
 * the input, applies a pending launch, crouch changes and jumps, works out Velocity for the
 * current mode, moves the capsule and then looks for a floor. MovementMode and Velocity carry the
 * state from one tick to the next, and the floor test switches between walking and falling. The
 * order matters: launches and jumps must switch to falling before the ground branch, which clears
 * vertical velocity.
 */
#include "GameFramework/CharacterMovementComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"

namespace
{
// How far below the capsule a floor still counts as stood on.
constexpr double FloorDistance = 2.4;
}

UCharacterMovementComponent::UCharacterMovementComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer), bWantsToCrouch(false)
{
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const { return Cast<ACharacter>(GetOwner()); }

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode) { MovementMode = NewMovementMode; }

bool UCharacterMovementComponent::IsCrouching() const
{
	const ACharacter* Character = GetCharacterOwner();
	return Character && Character->bIsCrouched;
}

// Flying gets zero from the default case, so TickComponent uses MaxWalkSpeed directly for that
// mode.
float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking:
		return IsCrouching() ? MaxWalkSpeedCrouched : MaxWalkSpeed;
	case MOVE_Falling:
		return MaxWalkSpeed;
	default:
		return 0.0f;
	}
}

// Stores the cosine so that FindFloor can compare it with a normal's Z: 45 degrees gives about
// 0.707, and steeper surfaces have a smaller Z and are refused.
void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(FMath::Clamp(InWalkableFloorAngle, 0.0f, 90.0f)));
}

bool UCharacterMovementComponent::HasHeadRoomToStand() const
{
	const ACharacter* Character = GetCharacterOwner();
	const UCapsuleComponent* Capsule = Character ? Character->GetCapsuleComponent() : nullptr;
	const UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		return true;
	}
	// The head sphere swept from where it is to where the standing capsule, feet kept, has it.
	const double Radius = Capsule->GetScaledCapsuleRadius();
	const double Crouched = Capsule->GetScaledCapsuleHalfHeight();
	// The remembered height is unscaled, unlike the other two measurements, so the scale is
	// applied here.
	const double Standing = Character->CrouchedStandingHalfHeight * Capsule->GetComponentScale().Z;
	const FVector Center = Capsule->GetComponentLocation();
	const FVector Start = Center + FVector(0.0, 0.0, Crouched - Radius);
	// With radius 34, crouched 44 and standing 88, the sphere's centre goes from 10 to 98 above
	// the present centre. Its radius is 33, so its top reaches 131, one short of the standing
	// capsule's top at 132.
	const FVector End = Center + FVector(0.0, 0.0, 2.0 * Standing - Crouched - Radius);
	FHitResult Hit;
	FCollisionQueryParams Params(FName(TEXT("CrouchHeadRoom")), false, Character);
	return !World->SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Pawn, FCollisionShape::MakeSphere(static_cast<float>(Radius) - 1.0f), Params);
}

void UCharacterMovementComponent::UpdateCrouch()
{
	ACharacter* Character = GetCharacterOwner();
	if (!Character)
	{
		return;
	}
	// Limits only going down; standing up depends on head room and not on the mode.
	const bool bCanChange = MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking || MovementMode == MOVE_Falling;
	if (bWantsToCrouch && !Character->bIsCrouched && bCanChange)
	{
		Character->Crouch();
	}
	else if (!bWantsToCrouch && Character->bIsCrouched && HasHeadRoomToStand())
	{
		Character->UnCrouch();
	}
	// Without head room the character stays crouched and keeps asking.
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
	if (!IsMovingOnGround())
	{
		return false;
	}
	Velocity.Z = JumpZVelocity;
	// Leaving the ground mode at once keeps the walking branch of the same tick from zeroing the
	// new vertical velocity.
	SetMovementMode(MOVE_Falling);
	return true;
}

bool UCharacterMovementComponent::FindFloor(FHitResult& OutHit) const
{
	const ACharacter* Character = GetCharacterOwner();
	const UCapsuleComponent* Capsule = Character ? Character->GetCapsuleComponent() : nullptr;
	const UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		return false;
	}
	const FVector Center = Capsule->GetComponentLocation();
	const double Radius = Capsule->GetScaledCapsuleRadius();
	const double HalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	// A sphere of the capsule's radius from its centre down to just below its feet.
	const FVector Start = Center;
	// For a 34 by 88 capsule the centre travels 56.4 down. The sphere's radius is 33, so its
	// lowest point ends 89.4 below the capsule's centre, 1.4 below the feet.
	const FVector End = Center - FVector(0.0, 0.0, HalfHeight - Radius + FloorDistance);
	FCollisionQueryParams Params(FName(TEXT("CharacterFloor")), false, Character);
	return World->SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, ECC_Pawn, FCollisionShape::MakeSphere(static_cast<float>(Radius) - 1.0f), Params) &&
		   OutHit.ImpactNormal.Z >= WalkableFloorZ;
}

// Moves the actor by Delta, sliding along obstacles, and removes from Velocity what they block.
// Whatever is left after the third pass is dropped.
void UCharacterMovementComponent::MoveCapsule(const FVector& Delta)
{
	ACharacter* Character = GetCharacterOwner();
	const UCapsuleComponent* Capsule = Character ? Character->GetCapsuleComponent() : nullptr;
	const UWorld* World = GetWorld();
	if (!Capsule || !World || Delta.IsNearlyZero())
	{
		return;
	}
	FVector Remaining = Delta;
	FCollisionQueryParams Params(FName(TEXT("CharacterMove")), false, Character);
	const FCollisionShape Shape = FCollisionShape::MakeSphere(Capsule->GetScaledCapsuleRadius() - 1.0f);
	// The capsule as three spheres: its foot, middle and head.
	const double Reach = FMath::Max(0.0, static_cast<double>(Capsule->GetScaledCapsuleHalfHeight() - Capsule->GetScaledCapsuleRadius()));
	const FVector Offsets[] = {FVector(0.0, 0.0, -Reach), FVector::ZeroVector, FVector(0.0, 0.0, Reach)};
	// At most two slides along what the capsule runs into.
	for (int32 Iteration = 0; Iteration < 3 && !Remaining.IsNearlyZero(); ++Iteration)
	{
		const FVector Start = Character->GetActorLocation();
		FHitResult Hit;
		bool bBlocked = false;
		FVector HitOffset;
		for (const FVector& Offset : Offsets)
		{
			FHitResult SphereHit;
			// The earliest hit of the three spheres limits the whole capsule. Sweeps that start
			// inside something are ignored, so an overlapping character can still move out.
			if (World->SweepSingleByChannel(SphereHit, Start + Offset, Start + Offset + Remaining, FQuat::Identity, ECC_Pawn, Shape, Params) &&
				!SphereHit.bStartPenetrating && (!bBlocked || SphereHit.Time < Hit.Time))
			{
				Hit = SphereHit;
				HitOffset = Offset;
				bBlocked = true;
			}
		}
		if (!bBlocked)
		{
			Character->SetActorLocation(Start + Remaining);
			return;
		}
		// Hit.Location is the centre of the sphere that hit, so its offset is taken off to get the
		// actor's location. The 0.1 along the normal keeps the next sweep from starting in
		// contact.
		Character->SetActorLocation(Hit.Location - HitOffset + Hit.Normal * 0.1);
		// A move of (10, 10, 0) that meets a wall with normal (-1, 0, 0) at time 0.4 has (6, 6, 0)
		// left; removing the part along the normal leaves a slide of (0, 6, 0).
		Remaining = Remaining * (1.0 - Hit.Time);
		Remaining -= Hit.Normal * (Remaining | Hit.Normal);
		// On surfaces facing upwards only motion into them is removed, so velocity leaving the
		// ground survives. On walls and ceilings the whole part along the normal goes.
		if (Hit.Normal.Z > 0.0)
		{
			Velocity -= Hit.Normal * FMath::Min(0.0, Velocity | Hit.Normal);
		}
		else
		{
			Velocity -= Hit.Normal * (Velocity | Hit.Normal);
		}
	}
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	ACharacter* Character = GetCharacterOwner();
	if (!Character || MovementMode == MOVE_None || DeltaTime <= 0.0f)
	{
		if (Character)
		{
			// Input is consumed even when no move is made, so it cannot pile up for a later tick.
			Character->ConsumeMovementInputVector();
		}
		return;
	}
	FVector Input = Character->ConsumeMovementInputVector();
	Input.Z = 0.0;
	// Limits diagonal input: (1, 1) becomes about (0.71, 0.71), while weaker input keeps its size.
	Input = Input.GetClampedToMaxSize(1.0);

	if (!PendingLaunchVelocity.IsZero())
	{
		Velocity = PendingLaunchVelocity;
		PendingLaunchVelocity = FVector::ZeroVector;
		SetMovementMode(MOVE_Falling);
	}
	// Crouching is settled before the jump because CanJump refuses a crouched character.
	if (bWantsToCrouch != static_cast<bool>(Character->bIsCrouched))
	{
		UpdateCrouch();
	}

	if (Character->bPressedJump && Character->CanJump())
	{
		DoJump(false);
	}

	const FVector Before = Character->GetActorLocation();
	if (IsMovingOnGround())
	{
		// Input sets the velocity at once; without input friction or braking stop it, and with
		// neither the velocity is kept.
		const bool bBrakes = GroundFriction > 0.0f || BrakingDecelerationWalking > 0.0f;
		if ((!Input.IsZero() && MaxAcceleration > 0.0f) || (Input.IsZero() && bBrakes))
		{
			const FVector Horizontal = Input * GetMaxSpeed();
			Velocity = FVector(Horizontal.X, Horizontal.Y, 0.0);
		}
		Velocity.Z = 0.0;
	}
	else if (MovementMode == MOVE_Falling)
	{
		const FVector Wanted = Input * GetMaxSpeed();
		// Closes a fraction of the gap to the wanted speed. With AirControl 0.05 and a 0.02 second
		// tick that is 0.01, so a gap of 600 shrinks by 6; the clamp prevents overshooting on long
		// ticks.
		Velocity.X += (Wanted.X - Velocity.X) * FMath::Clamp(AirControl * DeltaTime * 10.0f, 0.0f, 1.0f);
		Velocity.Y += (Wanted.Y - Velocity.Y) * FMath::Clamp(AirControl * DeltaTime * 10.0f, 0.0f, 1.0f);
		Velocity.Z += GetGravityZ() * DeltaTime;
	}
	else if (MovementMode == MOVE_Flying)
	{
		Velocity = Input * MaxWalkSpeed;
	}

	const bool bWalked = IsMovingOnGround();
	MoveCapsule(Velocity * DeltaTime);
	if (bWalked)
	{
		// The velocity walking is the move actually made, so what blocks the capsule stops it.
		const FVector Moved = Character->GetActorLocation() - Before;
		// DeltaTime is above zero here because of the early return, so the division is defined.
		Velocity.X = Moved.X / DeltaTime;
		Velocity.Y = Moved.Y / DeltaTime;
	}

	if (MovementMode == MOVE_Flying)
	{
		return;
	}
	FHitResult Floor;
	// A rising character is not tested, or a jump could land again on the floor it has just left.
	const bool bOnFloor = Velocity.Z <= 0.0 && FindFloor(Floor);
	if (bOnFloor)
	{
		const UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
		// Stand on the floor.
		const FVector Location = Character->GetActorLocation();
		const double FeetToCenter = Capsule->GetScaledCapsuleHalfHeight();
		const double StandZ = Floor.ImpactPoint.Z + FeetToCenter;
		if (Location.Z < StandZ + FloorDistance)
		{
			// Only lifts, never lowers: with the floor at 0 and a half height of 88, a centre at
			// 87.5 goes to 88 and one at 89 stays.
			Character->SetActorLocation(FVector(Location.X, Location.Y, FMath::Max(Location.Z, StandZ)));
		}
		if (MovementMode == MOVE_Falling)
		{
			// Mode and velocity are settled before Landed is called, so its code sees a walking
			// character.
			SetMovementMode(MOVE_Walking);
			Velocity.Z = 0.0;
			Character->Landed(Floor);
		}
	}
	else if (IsMovingOnGround())
	{
		SetMovementMode(MOVE_Falling);
	}
}
