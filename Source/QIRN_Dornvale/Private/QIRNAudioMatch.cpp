#include "QIRNAudio.h"

#include "Components/AudioComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerState.h"
#include "UObject/UnrealType.h"

#include <cmath>

namespace
{
	constexpr double PawnHearing = 6000.0;
	constexpr double ShotHearing = 12000.0;
	constexpr double ImpactTraceLength = 8000.0;
	constexpr double PickupNearSquared = 400.0 * 400.0;
	constexpr double LowestHeight = -50000.0;
	constexpr int32 MaxShotsPerFrame = 3;

	bool ClassChainNamed(const UObject* Object, const TCHAR* Name)
	{
		for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass())
		{
			if (Class->GetName().Equals(Name, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	UObject* GetObjectMember(const UObject* Object, FName Member)
	{
		const FObjectPropertyBase* Property = Object ? CastField<FObjectPropertyBase>(Object->GetClass()->FindPropertyByName(Member)) : nullptr;
		return Property ? Property->GetObjectPropertyValue_InContainer(Object) : nullptr;
	}

	bool GetBoolMember(const UObject* Object, FName Member)
	{
		const FBoolProperty* Property = Object ? CastField<FBoolProperty>(Object->GetClass()->FindPropertyByName(Member)) : nullptr;
		return Property && Property->GetPropertyValue_InContainer(Object);
	}

	FString GetStringMember(const UObject* Object, FName Member)
	{
		const FStrProperty* Property = Object ? CastField<FStrProperty>(Object->GetClass()->FindPropertyByName(Member)) : nullptr;
		return Property ? Property->GetPropertyValue_InContainer(Object) : FString();
	}

	// The state of the listen-server game state ("QIRNGameState"); false for any other.
	bool ReadMatchState(const AGameStateBase* GameState, FString& Mode, bool& bMatchOver, FString& WinnerName)
	{
		if (!GameState || !ClassChainNamed(GameState, TEXT("QIRNGameState")))
		{
			return false;
		}
		Mode = GetStringMember(GameState, TEXT("Mode"));
		bMatchOver = GetBoolMember(GameState, TEXT("bMatchOver"));
		WinnerName = GetStringMember(GameState, TEXT("WinnerName"));
		return true;
	}
}

double UQIRNAudio::GetNumberProperty(const UObject* Object, FName Member, double Default)
{
	const FProperty* Property = Object ? Object->GetClass()->FindPropertyByName(Member) : nullptr;
	if (!Property)
	{
		return Default;
	}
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
		PlayNamed2D(TEXT("ST_MatchStart"), MusicVolume * 0.55f + 0.1f, 1.0f);
	}

	FString Mode;
	FString WinnerName;
	bool bMatchOver = false;
	const bool bListenGame = ReadMatchState(World->GetGameState(), Mode, bMatchOver, WinnerName);
	if (bListenGame && bMatchOver)
	{
		if (!bMatchEndPlayed)
		{
			bMatchEndPlayed = true;
			if (Music)
			{
				Music->FadeOut(1.2f, 0.0f, EAudioFaderCurve::Linear);
				Music = nullptr;
			}
			const APlayerState* PlayerState = Controller ? Controller->PlayerState.Get() : nullptr;
			const bool bOwnWin = PlayerState && ClassChainNamed(PlayerState, TEXT("QIRNPlayerState")) &&
								 WinnerName.Equals(PlayerState->GetPlayerName(), ESearchCase::IgnoreCase);
			const bool bWon = !Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase) || bOwnWin;
			PlayNamed2D(bWon ? TEXT("ST_Victory") : TEXT("ST_Defeat"), MusicVolume * 0.8f + 0.1f, 1.0f);
		}
	}
	else if (bMatchEndPlayed)
	{
		bMatchEndPlayed = false;
		PlayMusic(TEXT("MX_Match"), 0.2f, 3.0f);
		PlayNamed2D(TEXT("ST_MatchStart"), MusicVolume * 0.55f + 0.1f, 1.0f);
	}

	TArray<ACharacter*> Characters;
	for (TActorIterator<ACharacter> It(World); It; ++It)
	{
		Characters.Add(*It);
	}
	for (ACharacter* Character : Characters)
	{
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
		if (bHidden && !Entry.bWasHidden)
		{
			const FVector At = Mesh->GetComponentLocation();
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
}

void UQIRNAudio::EmitPawnSound(ACharacter* Character, bool bLocal, bool bAudible, FName Name, float Volume, FVector Location)
{
	if (bLocal)
	{
		PlayNamed2D(Name, Volume, RandomIn(0.96f, 1.04f));
	}
	else if (bAudible)
	{
		PlayNamedAtLocation(Name, Location, Volume, RandomIn(0.95f, 1.05f), false);
	}
}

void UQIRNAudio::PlayPawnAudio(ACharacter* Character, bool bLocal, FVector Listener, float DeltaSeconds)
{
	const double HP = GetNumberProperty(Character, TEXT("Current HP"), 0.0);
	const UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	const bool bFalling = Movement && Movement->IsFalling();
	const FVector Location = RootLocation(Character);
	UObject* Weapon = GetObjectMember(Character, TEXT("Current Weapon"));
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
	FQIRNPawnAudioState& State = *Found;

	const bool bAudible = bLocal || FVector::Dist(Location, Listener) < PawnHearing;
	const bool bAlive = HP > 0.0;

	const double Step = FVector::Dist2D(State.LastLocation, Location);
	State.LastLocation = Location;
	const double Speed = DeltaSeconds > 0.0f ? Step / DeltaSeconds : 0.0;

	if (bAlive && !bFalling && Step < 300.0 && Speed > 60.0)
	{
		const bool bCrouched = Character->bIsCrouched;
		const float Stride = bCrouched ? 115.0f : Speed > 520.0 ? 210.0f : Speed > 320.0 ? 170.0f : 135.0f;
		State.StepDistance += static_cast<float>(Step);
		if (State.StepDistance >= Stride)
		{
			State.StepDistance = 0.0f;
			const float Loudness = bCrouched ? 0.4f : Speed > 520.0 ? 1.2f : 1.0f;
			EmitPawnSound(Character, bLocal, bAudible, RandomVariant(TEXT("SFX_Step"), 6), (bLocal ? 0.22f : 0.7f) * Loudness, Location);
		}
	}
	else
	{
		if (Speed < 20.0)
		{
			State.StepDistance = 90.0f;
		}
		if (bFalling)
		{
			if (bAlive && !State.bWasFalling && Movement->Velocity.Z > 200.0)
			{
				EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Jump"), bLocal ? 0.35f : 0.6f, Location);
			}
			State.AirTime += DeltaSeconds;
		}
	}

	if (!bFalling)
	{
		if (bAlive && State.bWasFalling && State.AirTime > 0.3f)
		{
			const float Loudness = FMath::Clamp(State.AirTime * 1.25f, 0.5f, 1.2f);
			EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Land"), Loudness * (bLocal ? 0.45f : 0.8f), Location);
		}
		State.AirTime = 0.0f;
	}
	State.bWasFalling = bFalling;

	if (MoveState != State.LastMoveState && bAlive)
	{
		switch (MoveState)
		{
		case 1:
			EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Slide"), bLocal ? 0.45f : 0.8f, Location);
			break;
		case 2:
			EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Roll"), bLocal ? 0.45f : 0.8f, Location);
			break;
		case 3:
			EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Jump"), bLocal ? 0.4f : 0.7f, Location);
			break;
		case 4:
			EmitPawnSound(Character, bLocal, bAudible, TEXT("SFX_Land"), bLocal ? 0.5f : 0.8f, Location);
			break;
		default:
			break;
		}
	}
	State.LastMoveState = MoveState;

	if (Weapon && Weapon == State.LastWeapon.Get() && Bullets >= 0 && State.LastBullets >= 0)
	{
		const int32 Shots = FMath::Min(State.LastBullets - Bullets, MaxShotsPerFrame);
		if (Shots > 0)
		{
			const bool bRifle = ClassChainContains(Weapon, TEXT("Rifle"));
			const bool bGrenade = ClassChainContains(Weapon, TEXT("Grenade"));
			for (int32 Shot = 0; Shot < Shots; ++Shot)
			{
				const FName Name = bGrenade ? FName(TEXT("SFX_Rifle_Fire_01")) : RandomVariant(bRifle ? TEXT("SFX_Rifle_Fire") : TEXT("SFX_Pistol_Fire"), 3);
				if (bLocal)
				{
					PlayNamed2D(Name, 0.5f, RandomIn(0.97f, 1.03f));
					APlayerController* Controller = Cast<APlayerController>(Character->GetController());
					if (Character->GetLocalRole() != ROLE_Authority && Controller)
					{
						FVector ViewLocation;
						FRotator ViewRotation;
						Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
						FHitResult Hit;
						const FCollisionQueryParams Params(FName(TEXT("QIRNImpact")), false, Character);
						if (GetGameWorld() &&
							GetGameWorld()->LineTraceSingleByChannel(Hit, ViewLocation, ViewLocation + ViewRotation.Vector() * ImpactTraceLength,
																	 ECC_Visibility, Params) &&
							!Cast<ACharacter>(Hit.GetActor()))
						{
							PlayNamedAtLocation(RandomVariant(TEXT("SFX_Impact"), 3), Hit.ImpactPoint, 0.55f, RandomIn(0.9f, 1.1f), false);
						}
					}
				}
				else if (FVector::Dist(Location, Listener) < ShotHearing)
				{
					PlayNamedAtLocation(Name, Location + FVector(0.0, 0.0, 50.0), 0.9f, RandomIn(0.95f, 1.05f), true);
				}
			}
		}
		else if (Bullets > State.LastBullets + 1 && bLocal)
		{
			PlayNamed2D(TEXT("SFX_Swap"), 0.5f, 0.85f);
		}
	}
	State.LastWeapon = Weapon;
	State.LastBullets = Bullets;

	const bool bAiming = GetBoolMember(Character, TEXT("bAiming"));
	if (bLocal && bAiming && !State.bWasAiming && bAlive)
	{
		PlayNamed2D(TEXT("SFX_Aim"), 0.5f, 1.0f);
	}
	State.bWasAiming = bAiming;

	if (State.LastHP >= 0.0 && HP < State.LastHP - 0.5)
	{
		if (bLocal)
		{
			PlayNamed2D(HP > 0.0 ? TEXT("SFX_Hurt") : TEXT("SFX_PlayerDown"), HP > 0.0 ? 0.7f : 0.9f, 1.0f);
		}
		else if (bAudible)
		{
			PlayNamedAtLocation(RandomVariant(TEXT("SFX_FleshHit"), 3), Location + FVector(0.0, 0.0, 40.0), 0.8f, RandomIn(0.9f, 1.1f), false);
		}
	}
	State.LastHP = HP;
}
