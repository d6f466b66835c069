/*
 * Keeps one player's score figures, hit marker state and display name. The figures replicate from
 * the server, while the marker state is set by ClientHitMarker and read through the two getters.
 * For the name, the machine that controls the player picks a wish and sends it to the server,
 * which cleans it and makes it distinct before setting it.
 */
#include "QIRNPlayerState.h"

#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Net/UnrealNetwork.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "Sound/SoundBase.h"
#include "TimerManager.h"

namespace
{
	struct FMarkerSound
	{
		const TCHAR* Path;
		float Volume;
	};
	const FMarkerSound HitSound = {TEXT("/Game/QIRN/FPS/Audio/S_QIRN_HitTick.S_QIRN_HitTick"), 0.6f};
	const FMarkerSound KillSound = {TEXT("/Game/QIRN/FPS/Audio/S_QIRN_KillConfirm.S_QIRN_KillConfirm"), 0.8f};

	// A plain hit this soon after a kill keeps the kill marker.
	constexpr double KillMarkerHold = 0.2;
	constexpr float NameRetrySeconds = 0.25f;
	// Together with the delay above, this keeps retrying for about 5 seconds.
	constexpr int NameAttempts = 20;
	// Longer wanted names are refused before any cleaning.
	constexpr int32 MaxWantedNameLength = 256;
	constexpr int32 LastNameSuffix = 99;
	// The winner name of a drawn match; no player is given it.
	const TCHAR* DrawName = TEXT("DRAW");
}

AQIRNPlayerState::AQIRNPlayerState(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void AQIRNPlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AQIRNPlayerState, IntruderKills);
	DOREPLIFETIME(AQIRNPlayerState, PlayerKills);
	DOREPLIFETIME(AQIRNPlayerState, Deaths);
	DOREPLIFETIME(AQIRNPlayerState, ShotsFired);
	DOREPLIFETIME(AQIRNPlayerState, ShotsHit);
}

// Runs on every machine that has this player state; SendDisplayName sorts out the ones that don't
// control the player.
void AQIRNPlayerState::BeginPlay()
{
	Super::BeginPlay();
	SendDisplayName(0);
}

// In percent and unrounded: 3 hits from 9 shots give about 33.3, and no shots give 0.
float AQIRNPlayerState::GetAccuracy() const { return ShotsFired < 1 ? 0.0f : static_cast<float>(ShotsHit) * 100.0f / static_cast<float>(ShotsFired); }

float AQIRNPlayerState::GetHitMarkerAge() const
{
	const UWorld* World = GetWorld();
	// Without a world the age is large, so the last hit reads as long past.
	return World ? static_cast<float>(World->GetTimeSeconds() - LastHitTime) : 1000.0f;
}

bool AQIRNPlayerState::WasLastHitAKill() const { return bLastHitWasKill; }

void AQIRNPlayerState::ClientHitMarker_Implementation(bool bKill)
{
	const UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	const double Now = World->GetTimeSeconds();
	// Must come before LastHitTime is overwritten. After a kill at 10.0 s, a plain hit at 10.1
	// keeps the kill marker, but one at 10.3 clears it. The sound follows bKill alone, so the held
	// marker still gets the plain hit sound.
	bLastHitWasKill = bKill || (bLastHitWasKill && Now - LastHitTime < KillMarkerHold);
	LastHitTime = Now;
	const FMarkerSound& Sound = bKill ? KillSound : HitSound;
	if (USoundBase* Loaded = LoadObject<USoundBase>(nullptr, Sound.Path))
	{
		UGameplayStatics::PlaySound2D(this, Loaded, Sound.Volume, 1.0f, 0.0f);
	}
}

// A signed-in account name wins, then the command line, then the URL option; an empty name or one
// starting with "PC-" gives way to the saved name. On a client the owner may not have arrived at
// BeginPlay, hence the retries.
void AQIRNPlayerState::SendDisplayName(int Attempt)
{
	if (const APlayerController* Controller = Cast<APlayerController>(GetOwner()))
	{
		if (!Controller->IsLocalController())
		{
			return;
		}
		FString Wanted;
		const UQIRNOnline* Online = UQIRNOnline::Get(this);
		if (Online && Online->AccountState == EQIRNAccountState::SignedIn)
		{
			Wanted = Online->AccountName;
		}
		else
		{
			if (!FParse::Value(FCommandLine::Get(), TEXT("QIRNName="), Wanted))
			{
				const UWorld* World = GetWorld();
				if (World && World->URL.HasOption(TEXT("Name")))
				{
					Wanted = World->URL.GetOption(TEXT("Name="), TEXT(""));
				}
			}
			if (Wanted.IsEmpty() || Wanted.StartsWith(TEXT("PC-"), ESearchCase::IgnoreCase))
			{
				Wanted = UQIRNNetLibrary::GetSavedPlayerName();
			}
		}
		ServerSetDisplayName(Wanted);
		return;
	}
	if (Attempt < NameAttempts && GetWorld())
	{
		FTimerHandle Retry;
		TWeakObjectPtr<AQIRNPlayerState> WeakThis(this);
		GetWorld()->GetTimerManager().SetTimer(
			Retry,
			[WeakThis, Attempt]() {
				if (AQIRNPlayerState* Self = WeakThis.Get())
				{
					Self->SendDisplayName(Attempt + 1);
				}
			},
			NameRetrySeconds, false);
	}
}

// The first request of acceptable length settles the name and later ones are ignored. An overlong
// request is dropped without using up that one chance.
void AQIRNPlayerState::ServerSetDisplayName_Implementation(const FString& Wanted)
{
	if (bDisplayNameDecided || Wanted.Len() > MaxWantedNameLength)
	{
		return;
	}
	bDisplayNameDecided = true;
	Super::SetPlayerName(DecideDisplayName(Wanted));
}

// Cuts a long name to the limit, where the server request above refuses it.
void AQIRNPlayerState::SetPlayerName(const FString& S) { Super::SetPlayerName(DecideDisplayName(S.Left(MaxWantedNameLength))); }

// Adds a number when the cleaned name is in use, ignoring case: if Guard is taken, Guard2 is tried
// next. DRAW counts as taken, so it becomes DRAW2. Without a game state there is nobody to compare
// with, and the cleaned name is returned as it is.
FString AQIRNPlayerState::DecideDisplayName(const FString& Wanted) const
{
	const FString Clean = UQIRNNetLibrary::SanitizePlayerName(Wanted);
	const AGameStateBase* GameState = GetWorld() ? GetWorld()->GetGameState() : nullptr;
	if (!GameState)
	{
		return Clean;
	}
	const auto IsTaken = [this, GameState](const FString& Candidate) {
		if (Candidate.Equals(DrawName, ESearchCase::IgnoreCase))
		{
			return true;
		}
		for (const APlayerState* Other : GameState->PlayerArray)
		{
			// Skips this player, so setting the same name again doesn't add a number.
			if (Other && Other != this && Other->GetPlayerName().Equals(Candidate, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	};
	FString Candidate = Clean;
	for (int32 Suffix = 2; Suffix <= LastNameSuffix && IsTaken(Candidate); ++Suffix)
	{
		// Built from the cleaned name and not from the last try, which gives Guard3 after Guard2
		// and not Guard23.
		Candidate = FString::Printf(TEXT("%s%d"), *Clean, Suffix);
	}
	return Candidate;
}

// Gives null for a null pawn, a pawn without a player state, or one whose state is of another
// class.
AQIRNPlayerState* AQIRNPlayerState::FromPawn(const APawn* Pawn) { return Pawn ? Cast<AQIRNPlayerState>(Pawn->GetPlayerState()) : nullptr; }

AQIRNPlayerState* AQIRNPlayerState::FromController(const AController* Controller)
{
	return Controller ? Cast<AQIRNPlayerState>(Controller->PlayerState) : nullptr;
}
