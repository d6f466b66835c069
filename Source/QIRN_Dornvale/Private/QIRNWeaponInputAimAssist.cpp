/*
 * Turns a gamepad player's view gently towards the target nearest to the centre of the screen.
 * ApplyAimAssist chooses a cone and strength from the aiming state, looks for the best visible
 * character in that cone, and moves the control rotation part of the way there. It works in steps
 * scaled by DeltaSeconds, so it is meant to be called once per frame.
 */
#include "QIRNWeaponInput.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "QIRNGameState.h"
#include "QIRNHudLibrary.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace
{
	// A cone half-angle in degrees and the pull, as a fraction of the remaining error per second.
	struct FAssist
	{
		double Cone;
		double Strength;
	};
	constexpr FAssist HipAssist = {6.0, 2.5};
	constexpr FAssist AimAssist = {9.0, 5.5};
	constexpr FAssist SnapAssist = {14.0, 14.0};
	// Seconds after the left trigger goes down during which aiming snaps.
	constexpr double SnapWindow = 0.25;
	constexpr float NearestTarget = 50.0f;
	constexpr float FarthestTarget = 4000.0f;
	// The aim point's height above a target's location, as a fraction of its eye height.
	constexpr double AimHeight = 0.45;
	// Compared with the sum of both right stick axes, each taken without its sign.
	constexpr float StickDeflection = 0.08f;
	// Squares of 100 and 50 cm/s, compared with squared horizontal speeds to avoid a square root.
	constexpr double OwnSpeedSquared = 10000.0;
	constexpr double TargetSpeedSquared = 2500.0;

	FVector RootLocation(const AActor* Actor) { return Actor->GetRootComponent() ? Actor->GetRootComponent()->GetComponentLocation() : FVector::ZeroVector; }

	bool IsAiming(const APawn* Pawn)
	{
		const FBoolProperty* Property = CastField<FBoolProperty>(Pawn->GetClass()->FindPropertyByName(TEXT("bAiming")));
		return Property && Property->GetPropertyValue_InContainer(Pawn);
	}
}

void FQIRNWeaponInput::ApplyAimAssist(APlayerController* Controller, float DeltaSeconds)
{
	APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	UWorld* World = Pawn ? Pawn->GetWorld() : nullptr;
	if (!World || !UQIRNHudLibrary::IsUsingGamepad() || Controller->ShouldShowMouseCursor() || AQIRNGameState::GetCurrentHP(Pawn) <= 0.0 || DeltaSeconds <= 0.0f)
	{
		return;
	}
	const AQIRNGameState* Rules = World->GetGameState<AQIRNGameState>();
	// Until a game state exists this is false, and only intruders can be targets.
	const bool bPvP = Rules && Rules->IsPvP();

	FVector ViewLocation;
	FRotator ViewRotation;
	Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
	const FVector Forward = ViewRotation.Vector();

	double AimKeyTime = 0.0;
	const bool bSnap = IsAiming(Pawn) && GetAimKeyTime(AimKeyTime) && FPlatformTime::Seconds() - AimKeyTime < SnapWindow;
	const FAssist Assist = !IsAiming(Pawn) ? HipAssist : bSnap ? SnapAssist : AimAssist;

	static const FName TraceTag(TEXT("QIRNAimAssist"));
	double Cone = Assist.Cone;
	const ACharacter* Target = nullptr;
	FVector TargetPoint = FVector::ZeroVector;
	for (TActorIterator<ACharacter> It(World); It; ++It)
	{
		const ACharacter* Character = *It;
		if (Character == Pawn || AQIRNGameState::GetCurrentHP(Character) <= 0.0 ||
			!(bPvP ? Character->GetPlayerState() != nullptr : AQIRNGameState::IsIntruder(Character)))
		{
			continue;
		}
		// An eye height of 64 puts the point 28.8 cm above the root.
		const FVector Point = RootLocation(Character) + FVector(0.0, 0.0, AimHeight * Character->BaseEyeHeight);
		const float Distance = static_cast<float>(FVector::Dist(ViewLocation, Point));
		if (Distance < NearestTarget || Distance > FarthestTarget)
		{
			continue;
		}
		// Rounding can push the dot product just past 1, where acos has no result, hence the
		// clamp.
		const double Angle = FMath::RadiansToDegrees(std::acos(FMath::Clamp(FVector::DotProduct(Forward, (Point - ViewLocation).GetSafeNormal()), -1.0, 1.0)));
		if (!(Angle < Cone))
		{
			continue;
		}
		// The player and the candidate are both ignored, so a hit means that something else stands
		// between them.
		FCollisionQueryParams Params(TraceTag, false, Pawn);
		Params.AddIgnoredActor(Character);
		FHitResult Hit;
		if (!World->LineTraceSingleByChannel(Hit, ViewLocation, Point, ECC_Visibility, Params))
		{
			Target = Character;
			TargetPoint = Point;
			// Narrows the cone to the accepted target, so only a character closer to the centre
			// can replace it: after 5 degrees, 3 wins and 4 is then refused. A blocked one leaves
			// the cone alone.
			Cone = Angle;
		}
	}
	if (!Target)
	{
		return;
	}
	const float Stick = FMath::Abs(Controller->GetInputAnalogKeyState(EKeys::Gamepad_RightX)) + FMath::Abs(Controller->GetInputAnalogKeyState(EKeys::Gamepad_RightY));
	// With stick, player and target all nearly still, the view is left alone, so it doesn't drift
	// by itself. A snap skips this test.
	if (!bSnap && Stick < StickDeflection && Pawn->GetVelocity().SizeSquared2D() <= OwnSpeedSquared && Target->GetVelocity().SizeSquared2D() <= TargetSpeedSquared)
	{
		return;
	}
	const FRotator Wanted = (TargetPoint - ViewLocation).Rotation();
	FRotator Rotation = Controller->GetControlRotation();
	// At 60 frames per second AimAssist closes 5.5 / 60, about 9%, of the error per frame; the
	// clamp prevents overshoot on long frames.
	const double Alpha = FMath::Clamp(Assist.Strength * DeltaSeconds, 0.0, 1.0);
	Rotation.Pitch += Alpha * FRotator::NormalizeAxis(Wanted.Pitch - Rotation.Pitch);
	// Normalising takes the short way round: from 179 to -179 degrees is +2, not -358.
	Rotation.Yaw += Alpha * FRotator::NormalizeAxis(Wanted.Yaw - Rotation.Yaw);
	Controller->SetControlRotation(Rotation);
}
