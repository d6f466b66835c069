/*
 * Derives match and character sounds by comparing the world with what was seen on the previous
 * frame. One pass handles the match stings, each character, the pickups and the dry-fire click.
 * For a character, movement, state, ammunition, aim and health are compared with a stored record,
 * and each step then writes its new value back. That write must happen even when nothing is
 * played, or an old difference would sound later. The local character is heard in 2D, others at
 * their position within a hearing distance.
 */
#include "QIRNAudio.h"

#include "Components/AudioComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGameState.h"
#include "QIRNMembers.h"
#include "QIRNPlayerState.h"
#include "QIRNWeaponInput.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace
{
	constexpr double PawnHearing = 6000.0;
	constexpr double ShotHearing = 12000.0;
	constexpr double ImpactTraceLength = 8000.0;
	// Squared, to be compared with squared distances without a root.
	constexpr double PickupNearSquared = 400.0 * 400.0;
	constexpr double LowestHeight = -50000.0;
	// Limits the sounds when a low frame rate or a late update takes many rounds away at once.
	constexpr int32 MaxShotsPerFrame = 3;
	// Seconds of real time between dry-fire clicks while a fire key stays down.
	constexpr double DryFireInterval = 0.4;
	constexpr float DryFireVolume = 0.7f;

	struct FPitchRange
	{
		float Low;
		float High;
	};

	// How a footstep sounds at a gait: the distance walked between steps and a volume factor.
	struct FPawnGait
	{
		// The gait of speeds above this, in centimetres per second.
		double AboveSpeed;
		float Stride;
		float Loudness;
	};

	// The numbers of a character's sounds: distances in centimetres, speeds in centimetres per
	// second, times in seconds. The player's own character is heard in 2D at its local volume.
	struct FPawnSoundTuning
	{
		FPitchRange LocalPitch;
		FPitchRange RemotePitch;
		FPitchRange HitPitch;

		// A larger horizontal move in one frame is no step.
		double MaxStep;
		// Footsteps above this speed; below StillSpeed the next step comes after StepDistanceAtRest.
		double StepSpeed;
		double StillSpeed;
		float StepDistanceAtRest;
		FPawnGait Crouched;
		// Fastest first; the last one is walking.
		FPawnGait Gaits[3];
		int32 StepVariants;
		FQIRNPawnVolume StepVolume;

		// Upward speed that makes a fall a jump.
		double JumpSpeed;
		FQIRNPawnVolume JumpVolume;
		// A landing after more time in the air than this is heard, louder the longer the fall.
		float LandAirTime;
		float LandLoudnessPerSecond;
		float LandLoudnessMin;
		float LandLoudnessMax;
		FQIRNPawnVolume LandVolume;

		int32 ShotVariants;
		float OwnShotVolume;
		FPitchRange OwnShotPitch;
		float ShotVolume;
		double ShotHeight;
		int32 ImpactVariants;
		float ImpactVolume;
		float SwapVolume;
		float SwapPitch;
		float AimVolume;

		// Health lost beyond this is a hit.
		double HurtLoss;
		float HurtVolume;
		float DownVolume;
		int32 FleshHitVariants;
		float FleshHitVolume;
		double FleshHitHeight;
	};

	// Designated initialisers must follow the order of the members, so a new member goes to the
	// same place in both.
	constexpr FPawnSoundTuning PawnSounds = {
		.LocalPitch = {0.96f, 1.04f},
		.RemotePitch = {0.95f, 1.05f},
		.HitPitch = {0.9f, 1.1f},
		.MaxStep = 300.0,
		.StepSpeed = 60.0,
		.StillSpeed = 20.0,
		.StepDistanceAtRest = 90.0f,
		.Crouched = {0.0, 115.0f, 0.4f},
		.Gaits = {{520.0, 210.0f, 1.2f}, {320.0, 170.0f, 1.0f}, {0.0, 135.0f, 1.0f}},
		.StepVariants = 6,
		.StepVolume = {0.22f, 0.7f},
		.JumpSpeed = 200.0,
		.JumpVolume = {0.35f, 0.6f},
		.LandAirTime = 0.3f,
		.LandLoudnessPerSecond = 1.25f,
		.LandLoudnessMin = 0.5f,
		.LandLoudnessMax = 1.2f,
		.LandVolume = {0.45f, 0.8f},
		.ShotVariants = 3,
		.OwnShotVolume = 0.5f,
		.OwnShotPitch = {0.97f, 1.03f},
		.ShotVolume = 0.9f,
		.ShotHeight = 50.0,
		.ImpactVariants = 3,
		.ImpactVolume = 0.55f,
		.SwapVolume = 0.5f,
		.SwapPitch = 0.85f,
		.AimVolume = 0.5f,
		.HurtLoss = 0.5,
		.HurtVolume = 0.7f,
		.DownVolume = 0.9f,
		.FleshHitVariants = 3,
		.FleshHitVolume = 0.8f,
		.FleshHitHeight = 40.0,
	};

	// The sound of a change of the character's movement state (slide, roll, dive, dive landing).
	struct FPawnMoveSound
	{
		int32 MoveState;
		const TCHAR* Name;
		FQIRNPawnVolume Volume;
	};

	// A state that is not listed changes silently.
	const FPawnMoveSound PawnMoveSounds[] = {
		{1, TEXT("SFX_Slide"), {0.45f, 0.8f}},
		{2, TEXT("SFX_Roll"), {0.45f, 0.8f}},
		{3, TEXT("SFX_Jump"), {0.4f, 0.7f}},
		{4, TEXT("SFX_Land"), {0.5f, 0.8f}},
	};
}

// Reads a number from an object by property name, through reflection. A null object, a missing
// member, a type that is not numeric and a value that is not finite all give Default, so callers
// choose a default that means no sound.
double UQIRNAudio::GetNumberProperty(const UObject* Object, FName Member, double Default)
{
	const FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(Member) : nullptr;
	if (!Property)
	{
		return Default;
	}
	// Taken before Property may be replaced below: the underlying property of an enum describes
	// the type, not the place of the member in the object.
	const void* Value = Property->ContainerPtrToValuePtr<void>(Object);
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
	{
		Property = Enum->GetUnderlyingProperty();
	}
	const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
	if (!Numeric)
	{
		return Default;
	}
	const double Number =
		Numeric->IsFloatingPoint() ? Numeric->GetFloatingPointPropertyValue(Value) : static_cast<double>(Numeric->GetSignedIntPropertyValue(Value));
	return std::isfinite(Number) ? Number : Default;
}

void UQIRNAudio::PlayMatchAudio(UWorld* World, float DeltaSeconds)
{
	APlayerController* Controller = World->GetFirstPlayerController();
	APawn* LocalPawn = Controller ? Controller->GetPawn() : nullptr;
	// Without a controller the listener stays at the world origin, and hearing distances are
	// measured from there.
	FVector Listener = FVector::ZeroVector;
	if (Controller)
	{
		FRotator ViewRotation;
		Controller->GetPlayerViewPoint(Listener, ViewRotation);
	}

	const float MusicVolume = GetMusicVolume();
	if (!bMatchStartPlayed && TimeInWorld > 2.5f)
	{
		bMatchStartPlayed = true;
		// The added 0.1 keeps the sting audible with music turned off: the volume runs from 0.1 at
		// 0 to 0.65 at 1.
		PlayNamed2D(TEXT("ST_MatchStart"), MusicVolume * 0.55f + 0.1f, 1.0f);
	}

	const AQIRNGameState* MatchState = World->GetGameState<AQIRNGameState>();
	if (MatchState && MatchState->bMatchOver)
	{
		// bMatchOver stays set for many frames, so this flag lets the ending play once; it is
		// cleared when the match runs again.
		if (!bMatchEndPlayed)
		{
			bMatchEndPlayed = true;
			if (Music)
			{
				Music->FadeOut(1.2f, 0.0f, EAudioFaderCurve::Linear);
				Music = nullptr;
			}
			const AQIRNPlayerState* PlayerState = AQIRNPlayerState::FromController(Controller);
			const bool bOwnWin = PlayerState && MatchState->WinnerName.Equals(PlayerState->GetPlayerName(), ESearchCase::IgnoreCase);
			// Outside PvP the end of the match counts as won. In PvP the winner's name must equal
			// the local player's, ignoring case; without a player state it counts as lost.
			const bool bWon = !MatchState->IsPvP() || bOwnWin;
			PlayNamed2D(bWon ? TEXT("ST_Victory") : TEXT("ST_Defeat"), MusicVolume * 0.8f + 0.1f, 1.0f);
		}
	}
	else if (bMatchEndPlayed)
	{
		// Reached when bMatchOver has cleared after an ending, as for a new round in the same
		// world: the music and the start sting play again.
		bMatchEndPlayed = false;
		PlayMusic(TEXT("MX_Match"), 0.2f, 3.0f);
		PlayNamed2D(TEXT("ST_MatchStart"), MusicVolume * 0.55f + 0.1f, 1.0f);
	}

	// Gathered first, so that the work for each character does not run inside the actor iterator.
	TArray<ACharacter*> Characters;
	for (TActorIterator<ACharacter> It(World); It; ++It)
	{
		Characters.Add(*It);
	}
	for (ACharacter* Character : Characters)
	{
		// Characters below the lowest height are left out, as is one that became invalid since the
		// list was built.
		if (IsValid(Character) && RootLocation(Character).Z >= LowestHeight)
		{
			PlayPawnAudio(Character, Character == LocalPawn, Listener, DeltaSeconds);
		}
	}

	for (FQIRNPickupMesh& Entry : PickupMeshes)
	{
		UPrimitiveComponent* Mesh = Entry.Mesh.Get();
		if (!Mesh)
		{
			continue;
		}
		const bool bHidden = Mesh->bHiddenInGame != 0;
		// A pickup counts as taken on the frame its mesh turns hidden. Showing it again makes no
		// sound but readies the next pickup.
		if (bHidden && !Entry.bWasHidden)
		{
			const FVector At = Mesh->GetComponentLocation();
			// At 400 or more the sound comes from the pickup's place; nearer it plays in 2D.
			if (FVector::DistSquared(At, Listener) >= PickupNearSquared)
			{
				PlayNamedAtLocation(TEXT("SFX_Pickup"), At, 0.8f, 1.0f, false);
			}
			else
			{
				PlayNamed2D(TEXT("SFX_Pickup"), 0.8f, 1.0f);
			}
		}
		Entry.bWasHidden = bHidden;
	}

	if (LocalPawn && (FQIRNWeaponInput::IsKeyHeld(EKeys::LeftMouseButton) || FQIRNWeaponInput::IsKeyHeld(EKeys::Gamepad_RightTrigger)))
	{
		const UObject* Weapon = QIRNMembers::GetObject(LocalPawn, TEXT("Current Weapon"));
		const double Now = World->GetRealTimeSeconds();
		// A weapon without the bullets property reads as 1 and does not click. Controller is not
		// null here, because LocalPawn came from it, and a visible cursor means the press may be
		// meant for a menu.
		if (Weapon && FMath::RoundToInt(GetNumberProperty(Weapon, TEXT("Current Bullets"), 1.0)) <= 0 && Now - LastDryFireTime > DryFireInterval &&
			!Controller->ShouldShowMouseCursor())
		{
			LastDryFireTime = Now;
			PlayNamed2D(TEXT("SFX_DryFire"), DryFireVolume, 1.0f);
		}
	}
}

// Plays one sound for a character, in 2D at the local volume or at its place at the remote volume.
// A character out of hearing makes none, yet its record still advances in the callers.
void UQIRNAudio::EmitPawnSound(const FQIRNPawnFrame& Frame, FName Name, const FQIRNPawnVolume& Volume, float Loudness)
{
	if (Frame.bLocal)
	{
		PlayNamed2D(Name, Volume.Local * Loudness, RandomIn(PawnSounds.LocalPitch.Low, PawnSounds.LocalPitch.High));
	}
	else if (Frame.bAudible)
	{
		PlayNamedAtLocation(Name, Frame.Location, Volume.Remote * Loudness, RandomIn(PawnSounds.RemotePitch.Low, PawnSounds.RemotePitch.High), false);
	}
}

// Samples a character once per frame and passes the values to the steps below. The first sight of
// a character just stores them, so no shot, landing or injury is heard from a difference with
// empty data.
void UQIRNAudio::PlayPawnAudio(ACharacter* Character, bool bLocal, FVector Listener, float DeltaSeconds)
{
	const double HP = GetNumberProperty(Character, TEXT("Current HP"), 0.0);
	const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	const bool bFalling = Movement && Movement->IsFalling();
	const FVector Location = RootLocation(Character);
	UObject* Weapon = QIRNMembers::GetObject(Character, TEXT("Current Weapon"));
	// Minus one stands for an unknown count, and PlayPawnShots skips any comparison that involves
	// it.
	const int32 Bullets = Weapon ? FMath::RoundToInt(GetNumberProperty(Weapon, TEXT("Current Bullets"), -1.0)) : -1;
	const int32 MoveState = FMath::RoundToInt(GetNumberProperty(Character, TEXT("MoveState"), 0.0));

	FQIRNPawnAudioState* Found = PawnStates.Find(Character);
	if (!Found)
	{
		FQIRNPawnAudioState State;
		State.LastLocation = Location;
		State.LastHP = HP;
		State.LastMoveState = MoveState;
		State.LastBullets = Bullets;
		State.LastWeapon = Weapon;
		State.bWasFalling = bFalling;
		PawnStates.Add(Character, State);
		return;
	}
	// The reference points into the map, so nothing may be added to PawnStates while it is in use.
	FQIRNPawnAudioState& State = *Found;

	FQIRNPawnFrame Frame;
	Frame.Character = Character;
	Frame.Location = Location;
	Frame.HP = HP;
	Frame.bLocal = bLocal;
	Frame.bAudible = bLocal || FVector::Dist(Location, Listener) < PawnHearing;
	Frame.bAlive = HP > 0.0;

	PlayPawnMovement(Frame, State, Movement, bFalling, DeltaSeconds);
	PlayPawnMoveState(Frame, State, MoveState);
	PlayPawnShots(Frame, State, Weapon, Bullets, Listener);
	PlayPawnAim(Frame, State);
	PlayPawnHurt(Frame, State);
}

// Measures speed from the change of place, not from the movement component, and counts horizontal
// distance alone. Walking adds up distance to the next footstep; falling adds up time for the
// landing.
void UQIRNAudio::PlayPawnMovement(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, const UCharacterMovementComponent* Movement, bool bFalling, float DeltaSeconds)
{
	const double Step = FVector::Dist2D(State.LastLocation, Frame.Location);
	State.LastLocation = Frame.Location;
	// A frame without time gives speed zero and not a division by zero.
	const double Speed = DeltaSeconds > 0.0f ? Step / DeltaSeconds : 0.0;

	// A move of 300 or more in one frame, such as a teleport or respawn, is not counted as
	// walking.
	if (Frame.bAlive && !bFalling && Step < PawnSounds.MaxStep && Speed > PawnSounds.StepSpeed)
	{
		const FPawnGait* Gait = &PawnSounds.Crouched;
		if (!Frame.Character->bIsCrouched)
		{
			// Walking is the base, and the loop takes the first gait whose limit is passed. At 400
			// the limit of 520 fails and 320 holds, so the stride is 170.
			Gait = &PawnSounds.Gaits[UE_ARRAY_COUNT(PawnSounds.Gaits) - 1];
			for (const FPawnGait& Faster : PawnSounds.Gaits)
			{
				if (Speed > Faster.AboveSpeed)
				{
					Gait = &Faster;
					break;
				}
			}
		}
		State.StepDistance += static_cast<float>(Step);
		if (State.StepDistance >= Gait->Stride)
		{
			// Distance beyond the stride is dropped. Walking at 300 with a stride of 135 gives a
			// step about every 0.45 seconds.
			State.StepDistance = 0.0f;
			EmitPawnSound(Frame, RandomVariant(TEXT("SFX_Step"), PawnSounds.StepVariants), PawnSounds.StepVolume, Gait->Loudness);
		}
	}
	else
	{
		if (Speed < PawnSounds.StillSpeed)
		{
			// Standing still presets 90, so the first step from rest comes early: after 45 of the
			// 135 when walking.
			State.StepDistance = PawnSounds.StepDistanceAtRest;
		}
		if (bFalling)
		{
			// Only the first falling frame can be a jump, and it needs upward speed, so walking
			// off a ledge is silent.
			if (Frame.bAlive && !State.bWasFalling && Movement->Velocity.Z > PawnSounds.JumpSpeed)
			{
				EmitPawnSound(Frame, TEXT("SFX_Jump"), PawnSounds.JumpVolume);
			}
			State.AirTime += DeltaSeconds;
		}
	}

	if (!bFalling)
	{
		if (Frame.bAlive && State.bWasFalling && State.AirTime > PawnSounds.LandAirTime)
		{
			// A fall of 0.8 seconds gives 0.8 * 1.25 = 1.0. Falls up to 0.4 seconds stay at 0.5,
			// and from 0.96 seconds on the limit of 1.2 holds.
			const float Loudness = FMath::Clamp(State.AirTime * PawnSounds.LandLoudnessPerSecond, PawnSounds.LandLoudnessMin, PawnSounds.LandLoudnessMax);
			EmitPawnSound(Frame, TEXT("SFX_Land"), PawnSounds.LandVolume, Loudness);
		}
		// Cleared on the ground in any case, so small hops do not add up to a heavy landing.
		State.AirTime = 0.0f;
	}
	State.bWasFalling = bFalling;
}

void UQIRNAudio::PlayPawnMoveState(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, int32 MoveState)
{
	if (MoveState != State.LastMoveState && Frame.bAlive)
	{
		for (const FPawnMoveSound& Sound : PawnMoveSounds)
		{
			if (Sound.MoveState == MoveState)
			{
				EmitPawnSound(Frame, Sound.Name, Sound.Volume);
				break;
			}
		}
	}
	// Stored for dead characters too, so a change made while dead is not played after a revival.
	State.LastMoveState = MoveState;
}

// Infers shots from a falling bullet count of the same weapon. After a weapon change the counts
// belong to different magazines, so that frame only stores the new values.
void UQIRNAudio::PlayPawnShots(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, UObject* Weapon, int32 Bullets, FVector Listener)
{
	if (Weapon && Weapon == State.LastWeapon.Get() && Bullets >= 0 && State.LastBullets >= 0)
	{
		// A drop from 30 to 25 is five shots, played as three. A negative result means the count
		// rose.
		const int32 Shots = FMath::Min(State.LastBullets - Bullets, MaxShotsPerFrame);
		if (Shots > 0)
		{
			const bool bRifle = ClassChainContains(Weapon, TEXT("Rifle"));
			const bool bGrenade = ClassChainContains(Weapon, TEXT("Grenade"));
			for (int32 Shot = 0; Shot < Shots; ++Shot)
			{
				// A grenade weapon uses one fixed rifle sound; a weapon that is neither grenade
				// nor rifle sounds like a pistol.
				const FName Name = bGrenade ? FName(TEXT("SFX_Rifle_Fire_01")) : RandomVariant(bRifle ? TEXT("SFX_Rifle_Fire") : TEXT("SFX_Pistol_Fire"), PawnSounds.ShotVariants);
				if (Frame.bLocal)
				{
					PlayNamed2D(Name, PawnSounds.OwnShotVolume, RandomIn(PawnSounds.OwnShotPitch.Low, PawnSounds.OwnShotPitch.High));
					PlayOwnShotImpact(Frame.Character);
				}
				else if (FVector::Dist(Frame.Location, Listener) < ShotHearing)
				{
					PlayNamedAtLocation(Name, Frame.Location + FVector(0.0, 0.0, PawnSounds.ShotHeight), PawnSounds.ShotVolume,
										RandomIn(PawnSounds.RemotePitch.Low, PawnSounds.RemotePitch.High), true);
				}
			}
		}
		else if (Bullets > State.LastBullets + 1 && Frame.bLocal)
		{
			// A rise of two or more counts as a reload, so 5 to 30 is heard but 5 to 6 is not.
			PlayNamed2D(TEXT("SFX_Swap"), PawnSounds.SwapVolume, PawnSounds.SwapPitch);
		}
	}
	State.LastWeapon = Weapon;
	State.LastBullets = Bullets;
}

// Finds the impact of the player's own shot by a trace from the view. It does nothing where this
// side has authority over the character, or where no player controls it.
void UQIRNAudio::PlayOwnShotImpact(ACharacter* Character)
{
	APlayerController* Controller = Cast<APlayerController>(Character->GetController());
	if (Character->GetLocalRole() == ROLE_Authority || !Controller)
	{
		return;
	}
	FVector ViewLocation;
	FRotator ViewRotation;
	Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
	FHitResult Hit;
	const FCollisionQueryParams Params(FName(TEXT("QIRNImpact")), false, Character);
	// The trace ignores the shooter, and a hit on another character makes no surface sound.
	if (GetGameWorld() &&
		GetGameWorld()->LineTraceSingleByChannel(Hit, ViewLocation, ViewLocation + ViewRotation.Vector() * ImpactTraceLength, ECC_Visibility, Params) &&
		!Cast<ACharacter>(Hit.GetActor()))
	{
		PlayNamedAtLocation(RandomVariant(TEXT("SFX_Impact"), PawnSounds.ImpactVariants), Hit.ImpactPoint, PawnSounds.ImpactVolume,
							RandomIn(PawnSounds.HitPitch.Low, PawnSounds.HitPitch.High), false);
	}
}

void UQIRNAudio::PlayPawnAim(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State)
{
	const bool bAiming = QIRNMembers::GetBool(Frame.Character, TEXT("bAiming"));
	// Heard only on the change into aiming and only for the local player, so holding the aim does
	// not repeat it.
	if (Frame.bLocal && bAiming && !State.bWasAiming && Frame.bAlive)
	{
		PlayNamed2D(TEXT("SFX_Aim"), PawnSounds.AimVolume, 1.0f);
	}
	State.bWasAiming = bAiming;
}

// Compares health with the last frame: the local player hears a hurt or a down sound, and others
// within hearing give a flesh hit.
void UQIRNAudio::PlayPawnHurt(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State)
{
	// A negative last value is treated as unknown. A loss of 0.5 or less is ignored, so slight
	// drains stay silent.
	if (State.LastHP >= 0.0 && Frame.HP < State.LastHP - PawnSounds.HurtLoss)
	{
		if (Frame.bLocal)
		{
			PlayNamed2D(Frame.HP > 0.0 ? TEXT("SFX_Hurt") : TEXT("SFX_PlayerDown"), Frame.HP > 0.0 ? PawnSounds.HurtVolume : PawnSounds.DownVolume, 1.0f);
		}
		else if (Frame.bAudible)
		{
			PlayNamedAtLocation(RandomVariant(TEXT("SFX_FleshHit"), PawnSounds.FleshHitVariants), Frame.Location + FVector(0.0, 0.0, PawnSounds.FleshHitHeight),
								PawnSounds.FleshHitVolume, RandomIn(PawnSounds.HitPitch.Low, PawnSounds.HitPitch.High), false);
		}
	}
	// Updated on each call, so small losses spread over frames do not add up to a hit.
	State.LastHP = Frame.HP;
}
