/*
 * Runs the match frame by frame. Tick takes in messages first, so that the rest of the frame works
 * on the newest state, and goes on only while the match has a world that is not paused. It then
 * runs the timers down, drives the soldier, sends the state, and updates puppets, enemies, flags,
 * killcam and strike markers. The soldier is driven before the state is sent, so a change made
 * there comes before the report.
 */
#include "QIRNMatch.h"

#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "QIRNAudio.h"
#include "QIRNGadget.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "QIRNTour.h"

namespace
{
	constexpr float MaxFrameSeconds = 0.1f;
	constexpr double FallFloor = -3000.0;
	constexpr double RadiansToDegrees = 57.29577951308232;

	bool IsPregame(const FString& State)
	{
		return State.Equals(TEXT("pregame"), ESearchCase::IgnoreCase);
	}

	bool Pressed(const AQIRNSoldier& Soldier, const TCHAR* Action)
	{
		return Soldier.PressedActions.Contains(FName(Action));
	}
}

void UQIRNMatch::Tick(float DeltaTime)
{
	// A match world left by some other travel: the room is left quietly.
	if (!World.IsValid() && !bPending && Socket.IsValid())
	{
		// LeaveMatch is not used, because it would start a travel to the menu on top of the one
		// that has already happened.
		Disconnect();
		if (UQIRNAudio* Audio = GetGameInstance()->GetSubsystem<UQIRNAudio>())
		{
			Audio->bCrossplayMatch = false;
		}
	}
	UWorld* Bound = World.Get();
	// Messages are taken before the pause is tested, so the queue is still emptied while the game
	// is paused.
	if (!Bound || !TakeMessages() || Bound->IsPaused())
	{
		return;
	}
	if (QIRNTour::IsActive() != bHidden)
	{
		SetHidden(!bHidden);
	}
	const double Now = FPlatformTime::Seconds();
	if (!bOver)
	{
		MatchClock = static_cast<float>(Now - WorldReadyTime);
	}
	// After a hitch of 0.5 s the timers move on by only 0.1 s. MatchClock above comes from the
	// real clock and is not held back.
	const float Dt = FMath::Min(DeltaTime, MaxFrameSeconds);
	StunTimer = FMath::Max(0.0f, StunTimer - Dt);
	if (!bAlive)
	{
		RespawnTimer = FMath::Max(0.0f, RespawnTimer - Dt);
	}
	// A time of 0, as in a mode without a limit, is not counted. Reaching 0 does not end the match
	// here.
	if (!bOver && TimeLeft > 0.0f && State.Equals(TEXT("live"), ESearchCase::IgnoreCase))
	{
		TimeLeft = FMath::Max(0.0f, TimeLeft - Dt);
	}
	SendPing(Dt);
	AQIRNSoldier* Soldier = GetLocalSoldier();
	if (Soldier)
	{
		DriveSoldier(*Soldier);
	}
	SendState(Dt);
	UpdatePuppets(Dt);
	if (Soldier && !bKillcamPlaying)
	{
		WatchBots(*Soldier);
	}
	UpdateEnemies(Dt);
	UpdateEntities(Dt);
	UpdateFlagMarkers();
	PlayKillcam();
	if (QIRNRules::GetModeBool(Mode, TEXT("classic"), false))
	{
		UpdatePickups(Dt);
	}
	UpdateStrikeMarkers(Dt);
	WatchSilence();
}

void UQIRNMatch::DriveSoldier(AQIRNSoldier& Soldier)
{
	Soldier.bAlive = bAlive;
	Soldier.bPregame = IsPregame(State);
	// The larger value wins, so a stun already running on the soldier is not cut short.
	Soldier.StunTime = FMath::Max(Soldier.StunTime, StunTimer);
	Soldier.bHidden = bHidden;
	if (Soldier.Arsenal.OwnerId != MyId)
	{
		Soldier.Arsenal.OwnerId = MyId;
	}
	// A new soldier after a respawn of the pawn gets the hooks again.
	if (!Soldier.Arsenal.Targets)
	{
		BindSoldierHooks();
	}

	if (bAlive && !bOver && !IsPregame(State) && QIRNRules::GetModeBool(Mode, TEXT("streaks"), true))
	{
		static const TCHAR* const Keys[] = {TEXT("streak1"), TEXT("streak2"), TEXT("streak3")};
		int32 Index = INDEX_NONE;
		// The first pressed slot wins, so at most one streak is used per tick: with streak2 and
		// streak3 pressed together, Streaks[1] is used.
		for (int32 Each = 0; Each < 3 && Index == INDEX_NONE; ++Each)
		{
			Index = Pressed(Soldier, Keys[Each]) ? Each : INDEX_NONE;
		}
		if (Index != INDEX_NONE && Index < Streaks.Num())
		{
			UseStreak(Streaks[Index]);
		}
		else if (Pressed(Soldier, TEXT("streak")) && ReadyStreaks.Num() > 0)
		{
			// The general key takes the first ready streak, and is asked only when no slot key
			// picked one.
			UseStreak(ReadyStreaks[0]);
		}
	}
	if (bKillcamPlaying && (Pressed(Soldier, TEXT("jump")) || Pressed(Soldier, TEXT("uiAccept"))))
	{
		SkipKillcam();
	}
	// A living soldier who falls below the floor goes back to the map's start marker, if the rules
	// have one. The marker's yaw is in radians: 1.5708 becomes about 90 degrees.
	if (bAlive && Soldier.GetFootLocation().Z < FallFloor)
	{
		if (const TSharedPtr<FJsonObject> Start = QIRNJson::GetObject(QIRNRules::GetSection(TEXT("markers")), TEXT("start")))
		{
			Soldier.TeleportTo(QIRNJson::GetVector(Start, TEXT("pos")), static_cast<float>(QIRNJson::GetNumber(Start, TEXT("yaw"), 0.0) * RadiansToDegrees));
		}
	}
}

// With the command line switch set, the view follows the nearest living puppet instead of the
// soldier's own eyes.
void UQIRNMatch::WatchBots(AQIRNSoldier& Soldier)
{
	static const bool bWatch = FParse::Param(FCommandLine::Get(), TEXT("QIRNWatchBots"));
	if (!bWatch)
	{
		return;
	}
	const FVector Eye = Soldier.GetEyeLocation();
	const AQIRNPuppet* Nearest = nullptr;
	double Best = 1e9;
	for (const auto& Pair : Players)
	{
		const AQIRNPuppet* Puppet = Pair.Value.Puppet.Get();
		if (!Pair.Value.bAlive || Pair.Value.Id == MyId || !Puppet)
		{
			continue;
		}
		const double Distance = FVector::Dist(Puppet->GetActorLocation(), Eye);
		if (Distance < Best)
		{
			Best = Distance;
			Nearest = Puppet;
		}
	}
	if (!Nearest || !Nearest->GetRootComponent())
	{
		return;
	}
	const USceneComponent* Root = Nearest->GetRootComponent();
	const FVector Target = Nearest->GetActorLocation();
	// The camera sits 260 in front of the puppet, 120 to its right and 150 up. The rotation aims
	// at a point 120 up, so it looks back at the puppet and slightly down.
	const FVector Camera = Target + Root->GetForwardVector() * 260.0 + Root->GetRightVector() * 120.0 + FVector(0.0, 0.0, 150.0);
	Soldier.bExternalView = true;
	Soldier.ExternalViewLocation = Camera;
	Soldier.ExternalViewRotation = (Target + FVector(0.0, 0.0, 120.0) - Camera).Rotation();
}

void UQIRNMatch::UpdateFlagMarkers()
{
	// 0 is neutral, 1 ours, 2 theirs. With MyTeam 1, team -1 gives 0, team 1 gives 1 and team 0
	// gives 2. The negative test comes first because MyTeam itself is -1 until it is assigned.
	const auto Side = [this](int32 Team) { return Team < 0 ? 0 : Team == MyTeam ? 1 : 2; };
	for (const FQIRNFlagPoint& Flag : Flags)
	{
		if (AQIRNGadget* Marker = Flag.Marker.Get())
		{
			// While nobody is capturing, the owner's side stands in for the capturer's.
			AQIRNGadget::SetFlagColors(Marker, Side(Flag.Owner), Flag.Capturer < 0 ? Side(Flag.Owner) : Side(Flag.Capturer), Flag.Progress);
			Marker->SetActorHiddenInGame(bHidden);
		}
	}
}

void UQIRNMatch::PlayKillcam()
{
	if (!bKillcamPending)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	if (!bKillcamPlaying)
	{
		if (Now < KillcamStartAt)
		{
			return;
		}
		KillcamPlayStart = Now;
		bKillcamPlaying = true;
		if (UQIRNMatchHud* MatchHud = Hud.Get())
		{
			MatchHud->SetKillcam(true);
		}
	}
	// Maps real time since the replay began onto the recorded clock: 1.5 s into a replay that
	// starts at 40000 gives 41500.
	const double ReplayMs = (Now - KillcamPlayStart) * 1000.0 + KillcamFromMs;
	// A respawn also ends the replay, even if part of it is left.
	if (ReplayMs > KillcamToMs || bAlive)
	{
		SkipKillcam();
		return;
	}
	SamplePlayers(KillcamHistory, ReplayMs, KillcamFrame);
	UpdateKillcamView();
}

void UQIRNMatch::UpdateStrikeMarkers(float DeltaSeconds)
{
	const float Now = static_cast<float>(FPlatformTime::Seconds());
	// Runs backwards so that RemoveAt does not shift entries still to be visited.
	for (int32 Index = StrikeMarkers.Num() - 1; Index >= 0; --Index)
	{
		FQIRNStrikeMarker& Marker = StrikeMarkers[Index];
		Marker.Delay -= DeltaSeconds;
		AQIRNGadget* Ring = Marker.Ring.Get();
		if (Ring)
		{
			AQIRNGadget::PulseRing(Ring, Now);
		}
		// An entry whose ring was destroyed elsewhere is dropped early.
		if (Marker.Delay <= 0.0f || !Ring)
		{
			if (Ring)
			{
				Ring->Destroy();
			}
			StrikeMarkers.RemoveAt(Index);
		}
	}
}
