/*
 * Moves the soldier and its view from the polled input. TickMovement turns the view, starts jumps,
 * slides, rolls and dives, works out a velocity for the current MoveState and hands it to the
 * character movement component, then plays steps and landings and eases the camera values.
 * UpdateCameraSway places the camera from those values, so it belongs after TickMovement. Speeds
 * and lengths are in metres and are multiplied by 100 where they go to the engine; Yaw, Pitch and
 * the kicks are radians.
 */
#include "QIRNSoldier.h"

#include "Camera/CameraComponent.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Controller.h"
#include "QIRNAudio.h"
#include "QIRNPlayerSettings.h"
#include "QIRNRules.h"
#include "QIRNViewmodel.h"

namespace
{
	// About 87 degrees, short of straight up or down.
	constexpr float PitchLimit = 1.52f;
	constexpr float StunFactor = 0.45f;
	constexpr float MinAimScale = 0.25f;
	constexpr float DefaultAimTime = 0.25f;
	constexpr float MinAimTime = 0.05f;
	constexpr float AimOutFactor = 1.3f;
	constexpr float SlowSlideSpeed = 3.0f;
	constexpr float SlideStartMinSpeed = 100.0f;
	constexpr float DiveDownSpeed = -200.0f;
	// Guards the roll's curve against a zero roll time.
	constexpr float MinRollTime = 0.01f;
	constexpr float LandAirTime = 0.25f;
	constexpr float StepSpeed = 0.5f;
	constexpr float InputThreshold = 0.05f;
	constexpr float SprintInput = 0.3f;
	constexpr float RollInput = 0.1f;
	constexpr float SlideTiltTarget = 0.12f;
	constexpr float RollDrop = 0.55f;
	constexpr float RollSpinAmount = 0.35f;
	constexpr float TacFovFactor = 1.6f;
	constexpr float ScopeBlend = 0.75f;
	constexpr float ScopeSteady = 0.12f;
	constexpr float BobSide = 0.02f;
	constexpr float BobUp = 0.025f;
	constexpr float BobAimReduction = 0.85f;
	constexpr float RadiansToDegrees = 57.295776f;

	// Callers cap Factor at 1, so a long frame lands on the target instead of passing it.
	float Approach(float Current, float Target, float Factor) { return Current + (Target - Current) * Factor; }
	FVector Horizontal(const FVector& Vector) { return FVector(Vector.X, Vector.Y, 0.0); }
}

// Turns slower as aiming narrows the view: with a field of view of 90 and an AdsFov of 45 the
// scale is 0.5 fully aimed and 0.75 at half blend. AdsBlend is still the previous tick's value, as
// TickMovement updates it later.
void AQIRNSoldier::ApplyLook()
{
	const FQIRNGun* Gun = GetCurrentGun();
	const float AdsFov = Gun ? Gun->AdsFov : GetTuning().AdsFov;
	const float AimScale = 1.0f + (FMath::Max(AdsFov / GQIRNFieldOfView, MinAimScale) - 1.0f) * AdsBlend;
	const float Stun = StunTime > 0.0f ? StunFactor : 1.0f;
	Yaw += AimScale * LookYaw * Stun;
	Pitch = FMath::Clamp(Pitch - AimScale * LookPitch * Stun, -PitchLimit, PitchLimit);
}

// Sets only the horizontal speed; the caller supplies the fall through LaunchZ.
void AQIRNSoldier::StartDive(const FVector& Forward)
{
	const FQIRNMoveTuning& Tuning = GetTuning();
	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->Velocity.X = Tuning.DiveSpeed * Forward.X * 100.0;
	Movement->Velocity.Y = Tuning.DiveSpeed * Forward.Y * 100.0;
	MoveState = EQIRNMove::Dive;
	MoveTimer = Tuning.DiveTime;
	PlayMoveSound(TEXT("roll"));
}

void AQIRNSoldier::TickMovement(float DeltaSeconds)
{
	const float D = DeltaSeconds;
	const FQIRNMoveTuning& Tuning = GetTuning();
	const FQIRNGun* Gun = GetCurrentGun();
	const float GunAdsFov = Gun ? Gun->AdsFov : Tuning.AdsFov;
	const float GunAimTime = Gun ? Gun->AdsTime : DefaultAimTime;
	const float GunMove = Gun ? Gun->Move : 1.0f;
	const float GunSway = Gun ? Gun->Sway : 0.0f;
	const bool bSniper = Gun && Gun->Class.Equals(TEXT("sniper"), ESearchCase::IgnoreCase);
	const float RollTime = FMath::Max(Tuning.RollTime, MinRollTime);

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	const bool bOnGround = Movement->IsMovingOnGround();

	StunTime = FMath::Max(StunTime - D, 0.0f);
	const float Stun = StunTime > 0.0f ? StunFactor : 1.0f;

	const bool bActive = bAlive && !bPregame;
	if (bActive)
	{
		ApplyLook();
	}

	// Built from Yaw alone, so looking up or down does not slow the walk.
	const FVector Forward(FMath::Cos(Yaw), FMath::Sin(Yaw), 0.0);
	const FVector Right(-FMath::Sin(Yaw), FMath::Cos(Yaw), 0.0);
	// Without control the wish is zero, but the rest still runs, so the body brakes and the timers
	// go on.
	const FVector Wish = bActive ? Forward * MoveForward + Right * MoveRight : FVector::ZeroVector;
	const float Mag = FMath::Min(static_cast<float>(Wish.Size()), 1.0f);
	const FVector Dir = Mag > 0.0f && Wish.SizeSquared() > 1e-8 ? Wish.GetSafeNormal() : Wish;

	bool bLaunch = false;
	double LaunchZ = 0.0;
	// A move starts only from MoveState Normal, so the first check to change the state wins: a
	// slide begun by crouch blocks a roll pressed in the same tick.
	if (bActive && bCanAct && !bHidden)
	{
		const auto Pressed = [this](const TCHAR* Action) { return PressedActions.Contains(FName(Action)); };
		if (Pressed(TEXT("jump")) && bOnGround && MoveState == EQIRNMove::Normal)
		{
			// From a crouch the jump key only stands the soldier up.
			if (bCrouchToggle)
			{
				bCrouchToggle = false;
			}
			else
			{
				bLaunch = true;
				LaunchZ = Tuning.Jump * 100.0;
				PlayMoveSound(TEXT("jump"));
			}
		}
		if (Pressed(TEXT("crouch")))
		{
			if (!bOnGround && MoveState == EQIRNMove::Normal)
			{
				StartDive(Forward);
				bLaunch = true;
				// Forces the way down without braking a faster fall: rising at 300 becomes -200,
				// falling at -500 stays -500.
				LaunchZ = FMath::Min(Movement->Velocity.Z, static_cast<double>(DiveDownSpeed));
			}
			else if (bOnGround && bSprinting)
			{
				// bSprinting is still the previous tick's value; it is worked out anew further
				// down, where a slide just begun turns it off.
				if (MoveState == EQIRNMove::Normal)
				{
					FVector Along = Horizontal(Movement->Velocity);
					// Below 1 m/s the motion is too weak to give a direction, so the facing is
					// used.
					Along = Along.Size() < SlideStartMinSpeed ? Forward : Along.GetSafeNormal();
					Movement->Velocity.X = Tuning.SlideSpeed * Along.X * 100.0;
					Movement->Velocity.Y = Tuning.SlideSpeed * Along.Y * 100.0;
					MoveState = EQIRNMove::Slide;
					MoveTimer = Tuning.SlideTime;
					PlayMoveSound(TEXT("slide"));
				}
			}
			else if (MoveState == EQIRNMove::Normal)
			{
				bCrouchToggle = !bCrouchToggle;
			}
		}
		if (Pressed(TEXT("roll")) && bOnGround && MoveState == EQIRNMove::Normal)
		{
			MoveState = EQIRNMove::Roll;
			// Fixed for the whole roll, so turning the view does not bend its path.
			RollDirection = Mag > RollInput ? Dir : Forward;
			MoveTimer = Tuning.RollTime;
			PlayMoveSound(TEXT("roll"));
		}
		if (Pressed(TEXT("dive")) && MoveState == EQIRNMove::Normal)
		{
			Movement->Velocity.X = Tuning.DiveSpeed * Forward.X * 100.0;
			Movement->Velocity.Y = Tuning.DiveSpeed * Forward.Y * 100.0;
			MoveState = EQIRNMove::Dive;
			MoveTimer = Tuning.DiveTime;
			PlayMoveSound(TEXT("roll"));
			bLaunch = true;
			LaunchZ = bOnGround ? Tuning.DiveUp * 100.0 : FMath::Min(Movement->Velocity.Z, static_cast<double>(DiveDownSpeed));
		}
	}

	// Aiming is settled first because sprinting requires its absence.
	bAiming = bAlive && bAimHeld && MoveState == EQIRNMove::Normal && bCanAct;
	bSprinting = bAlive && bSprintHeld && MoveForward > SprintInput && !bAiming && MoveState == EQIRNMove::Normal && !bCrouchToggle && bCanAct;

	const float TacFactor = HasPerk(TEXT("marathon")) ? 2.0f : 1.0f;
	if (PressedActions.Contains(FName(TEXT("tacsprint"))) && bSprinting && TacRecharge <= 0.0f)
	{
		TacTimer = Tuning.TacTime * TacFactor;
	}
	if (!bSprinting)
	{
		TacTimer = 0.0f;
	}
	// TacRecharge is set in the tick the timer runs out and falls only while TacTimer is spent;
	// until it reaches zero a new tacsprint is refused.
	if (TacTimer > 0.0f)
	{
		TacTimer -= D;
		if (TacTimer <= 0.0f)
		{
			TacRecharge = Tuning.TacRecharge;
		}
	}
	else
	{
		TacRecharge = FMath::Max(TacRecharge - D, 0.0f);
	}
	bTacActive = TacTimer > 0.0f;

	const FVector V = Movement->Velocity;
	FVector Velocity;
	switch (MoveState)
	{
	case EQIRNMove::Slide:
	{
		MoveTimer -= D;
		// Drag of 0.9 per second; Max keeps a long frame from reversing the slide. It ends in a
		// crouch, by time or once slower than 3 m/s.
		Velocity = Horizontal(V) * FMath::Max(1.0f - 0.9f * D, 0.0f) / 100.0;
		if (MoveTimer <= 0.0f || Velocity.Size() < SlowSlideSpeed)
		{
			MoveState = EQIRNMove::Normal;
			bCrouchToggle = true;
		}
		break;
	}
	case EQIRNMove::Roll:
	{
		MoveTimer -= D;
		// Falls from 1 to 0.35 over the roll; halfway it is 0.5 * 0.65 + 0.35 = 0.675 of
		// RollSpeed.
		const float K = FMath::Max(MoveTimer / RollTime, 0.0f) * 0.65f + 0.35f;
		Velocity = RollDirection * (K * Tuning.RollSpeed);
		if (MoveTimer <= 0.0f)
		{
			MoveState = EQIRNMove::Normal;
		}
		break;
	}
	case EQIRNMove::Dive:
	{
		MoveTimer -= D;
		Velocity = Horizontal(V) / 100.0;
		// The timer also runs in the air, but a dive ends only on the ground; until then the
		// horizontal speed is kept.
		if (bOnGround)
		{
			Velocity *= FMath::Max(1.0f - 6.0f * D, 0.0f);
			if (MoveTimer <= 0.0f)
			{
				MoveState = EQIRNMove::Normal;
				bCrouchToggle = true;
			}
		}
		break;
	}
	default:
		// A lunge overrides the speed from input until its time is up.
		if (LungeTime > 0.0f)
		{
			Velocity = LungeVelocity;
			LungeTime -= D;
			break;
		}
		{
			float Speed = Tuning.Walk;
			if (bSprinting)
			{
				Speed = TacTimer > 0.0f ? Tuning.TacSprint : Tuning.Sprint;
			}
			else if (bAiming)
			{
				Speed = Tuning.Ads;
			}
			else if (bCrouchToggle || bCrouched)
			{
				Speed = Tuning.Crouch;
			}
			const FVector Target = Dir * (Mag * Speed * GunMove * Stun);
			FVector Current = Horizontal(V) / 100.0;
			if (bOnGround && Mag < InputThreshold)
			{
				Current *= FMath::Max(1.0f - D * Tuning.Friction, 0.0f);
			}
			FVector Step = Target - Current;
			// Caps the change of speed per tick: an acceleration of 50 and a frame of 0.02 s allow
			// 1 m/s, so going from 0 to 5 takes five ticks.
			const double Limit = (bOnGround ? Tuning.AccelGround : Tuning.AccelAir) * D;
			if (Step.Size() > Limit)
			{
				Step = Step.GetSafeNormal() * Limit;
			}
			// In the air without input the speed is kept, so a jump carries on.
			Velocity = bOnGround || Mag > InputThreshold ? Current + Step : Current;
		}
		break;
	}

	MoveVelocity = Horizontal(Velocity);
	// Only X and Y are written; the fall stays with the movement component.
	Movement->Velocity.X = MoveVelocity.X * 100.0;
	Movement->Velocity.Y = MoveVelocity.Y * 100.0;
	Movement->bWantsToCrouch = bCrouchToggle || MoveState == EQIRNMove::Slide || MoveState == EQIRNMove::Dive;
	if (bLaunch)
	{
		// Has to follow the writes above: with these flags the launch takes over the present X and
		// Y and replaces only Z.
		LaunchCharacter(FVector(0.0, 0.0, LaunchZ), false, true);
	}
	// May stay true after bCrouchToggle is cleared, as the engine keeps a character crouched where
	// there is no room to stand.
	bCrouched = Movement->IsCrouching();
	SetActorRotation(FRotator(0.0, Yaw * RadiansToDegrees, 0.0));

	const float HorizontalSpeed = static_cast<float>(MoveVelocity.Size());
	if (!bOnGround)
	{
		bWasOnGround = false;
		AirTime += D;
	}
	else
	{
		if (!bWasOnGround && AirTime > LandAirTime)
		{
			// Half a second in the air gives a volume of 0.6, a second or more 0.8.
			PlaySound2D(TEXT("SFX_Land"), FMath::Min(AirTime, 1.0f) * 0.4f + 0.4f);
		}
		AirTime = 0.0f;
		bWasOnGround = true;
		if (MoveState == EQIRNMove::Normal && HorizontalSpeed > StepSpeed)
		{
			// Counts metres, so steps follow the speed: walking at 3.4 m/s with a stride of 1.7
			// gives about two a second.
			StepDistance += HorizontalSpeed * D;
			const float Stride = bSprinting ? 2.2f : (bCrouchToggle ? 1.3f : 1.7f);
			if (StepDistance > Stride)
			{
				StepDistance = 0.0f;
				const float Base = HasPerk(TEXT("deadsilence")) ? 0.12f : 0.35f;
				const float Loudness = bSprinting ? 1.0f : (bCrouchToggle ? 0.45f : 0.75f);
				PlaySound2D(TEXT("SFX_Step"), Base * Loudness);
			}
		}
	}

	const bool bLow = bCrouchToggle || bCrouched || MoveState == EQIRNMove::Slide || MoveState == EQIRNMove::Dive;
	// A roll begun from a crouch adds both drops.
	CamDrop = Approach(CamDrop, (bLow ? Tuning.CrouchDrop : 0.0f) + (MoveState == EQIRNMove::Roll ? RollDrop : 0.0f), FMath::Min(12.0f * D, 1.0f));
	SlideTilt = Approach(SlideTilt, MoveState == EQIRNMove::Slide ? SlideTiltTarget : 0.0f, FMath::Min(8.0f * D, 1.0f));
	float SpinTarget = 0.0f;
	if (MoveState == EQIRNMove::Roll)
	{
		// Half a sine wave: level at the start and end of the roll, 0.35 radians at its middle.
		// The dot product with Right flips it for a roll to the left.
		SpinTarget = FMath::Sin((1.0f - MoveTimer / RollTime) * PI) * RollSpinAmount;
		if ((RollDirection | Right) < 0.0)
		{
			SpinTarget = -SpinTarget;
		}
	}
	RollSpin = Approach(RollSpin, SpinTarget, FMath::Min(14.0f * D, 1.0f));
	const float AimTime = FMath::Max(GunAimTime, MinAimTime);
	// Linear in time: an AimTime of 0.26 takes 0.26 s to aim and 0.2 s to let go.
	AdsBlend = bAiming ? FMath::Min(AdsBlend + D / AimTime, 1.0f) : FMath::Max(AdsBlend - D / AimTime * AimOutFactor, 0.0f);
	SprintFovAdd = Approach(SprintFovAdd, bSprinting ? Tuning.SprintFov * (bTacActive ? TacFovFactor : 1.0f) : 0.0f, FMath::Min(6.0f * D, 1.0f));
	if (bOnGround && HorizontalSpeed > StepSpeed && MoveState == EQIRNMove::Normal)
	{
		// Advances with distance, not time, so the bob halts with the soldier.
		BobPhase += HorizontalSpeed * D * (bSprinting ? 1.25f : 1.55f);
	}
	// Max keeps a long frame from flipping the sign of the kicks.
	const float Recovery = FMath::Max(1.0f - 2.0f * D * KickRecover, 0.0f);
	KickPitch *= Recovery;
	KickYaw *= Recovery;
	if (bSniper && AdsBlend > ScopeBlend && bAlive)
	{
		bScoped = true;
		if (GunSway > 0.0f)
		{
			ScopeSwayTime += D;
			// Holding the sprint key steadies the scope; bSprinting would not do here, being false
			// while aiming.
			const float Steady = bSprintHeld ? ScopeSteady : 1.0f;
			KickPitch += FMath::Sin(ScopeSwayTime * 1.3f) * GunSway * Steady * 2.0f * D;
			KickYaw += FMath::Cos(ScopeSwayTime * 0.9f) * GunSway * Steady * 2.0f * D;
		}
	}
	else
	{
		bScoped = false;
	}
	const float Base = GQIRNFieldOfView + SprintFovAdd;
	const float A = FMath::Clamp(AdsBlend, 0.0f, 1.0f);
	// Smoothstep eases both ends of the zoom: from 90 to 50 at a blend of 0.25 the share is 0.156,
	// giving 83.75.
	CameraFov = Base + (GunAdsFov - Base) * A * A * (3.0f - 2.0f * A);
}

void AQIRNSoldier::UpdateCameraSway(float DeltaSeconds)
{
	const FQIRNMoveTuning& Tuning = GetTuning();
	const bool bOnGround = IsOnGround();
	const float Reduction = 1.0f - BobAimReduction * AdsBlend;
	const float SideAmplitude = bOnGround ? BobSide * Reduction : 0.0f;
	const float UpAmplitude = bOnGround ? BobUp * Reduction : 0.0f;
	const float SpeedShare = FMath::Min(static_cast<float>(Horizontal(MoveVelocity).Size()) / 6.0f, 1.0f);
	const float Side = FMath::Cos(BobPhase) * SideAmplitude * SpeedShare;
	// Twice the phase of the sideways sway, so the view rises and falls twice for each swing from
	// side to side and back.
	const float Up = FMath::Sin(2.0f * BobPhase) * UpAmplitude * SpeedShare;

	const UCapsuleComponent* Capsule = GetCapsuleComponent();
	const double HalfHeight = Capsule->GetScaledCapsuleHalfHeight();
	// The actor's location is the capsule's centre, so the half height is taken off the eye
	// height, which counts from the feet: 1.7 m with a half height of 90 lies 80 above the centre.
	EyeLocation = GetActorLocation() + FVector(-FMath::Sin(Yaw), FMath::Cos(Yaw), 0.0) * (Side * 100.0) +
				  FVector(0.0, 0.0, (Tuning.Eye - CamDrop + Up) * 100.0 - HalfHeight);
	// The kicks are added on top of Yaw and Pitch, not into them, so the view comes back as they
	// fade.
	ViewRotation = FRotator((Pitch + KickPitch) * RadiansToDegrees, (Yaw + KickYaw) * RadiansToDegrees, (RollSpin + SlideTilt) * RadiansToDegrees);
	Camera->SetWorldLocationAndRotation(EyeLocation, ViewRotation);
	Camera->SetFieldOfView(CameraFov);
	Camera->SetFirstPersonFieldOfView(Viewmodel->ViewmodelFov);
	if (AController* Owner = GetController())
	{
		// The tilt is left out and shows in the camera alone.
		Owner->SetControlRotation(FRotator(ViewRotation.Pitch, ViewRotation.Yaw, 0.0));
	}
}
