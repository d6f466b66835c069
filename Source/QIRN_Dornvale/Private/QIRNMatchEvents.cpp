/*
 * Applies single room events to the local match: destroyed entities, called streaks, sweeps,
 * blackouts, flags, grenades and strikes. Each handler reads one parsed message, with fallbacks
 * for missing fields, and turns it into state, effects, sound or HUD text. Streak calls and
 * grenades of the local player are skipped, as these handlers show what others did. Strike markers
 * added here are counted down later by UpdateStrikeMarkers.
 */
#include "QIRNMatch.h"

#include "Engine/World.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"
#include "QIRNGadget.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

namespace
{
	constexpr float MinStrikeSeconds = 0.3f;
	// A room's announcement cannot keep a ring on the ground longer than this.
	constexpr float MaxStrikeSeconds = 30.0f;
	constexpr int32 MaxVoiceKeyLength = 8;

	// Flag keys name voice lines only when they are short plain letters and digits.
	bool IsVoiceKey(const FString& Key)
	{
		if (Key.IsEmpty() || Key.Len() > MaxVoiceKeyLength)
		{
			return false;
		}
		for (const TCHAR Char : Key)
		{
			if (!((Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9')))
			{
				return false;
			}
		}
		return true;
	}
}

void UQIRNMatch::HandleEntityDown(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Id = QIRNJson::GetInt(Message, TEXT("id"), 0);
	// An unknown id ends here, so a second message for the same entity does not explode again.
	const FQIRNRemoteEntity* Entity = Entities.Find(Id);
	if (!Entity)
	{
		return;
	}
	// Copied out because Entity points into the map and is no longer valid after Remove.
	const FVector Position = Entity->Position;
	if (AQIRNGadget* Body = Entity->Body.Get())
	{
		Body->Destroy();
	}
	Entities.Remove(Id);
	AQIRNFxActor::SpawnExplosion(World.Get(), Position, 0.6f);
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlaySoundAtLocation(TEXT("SFX_Explosion"), Position, 0.6f, true, 1.0f);
	}
}

void UQIRNMatch::HandleStreakUsed(const TSharedPtr<FJsonObject>& Message)
{
	const FQIRNRemotePlayer* Caller = FindPlayer(QIRNJson::GetInt(Message, TEXT("id"), 0));
	if (!Caller || Caller->Id == MyId)
	{
		return;
	}
	const FString Streak = QIRNJson::GetString(Message, TEXT("k"), FString());
	const bool bAlly = IsAlly(*Caller);
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->AddFeedLine(FString::Printf(TEXT("%s called in a %s"), *Caller->Name, *QIRNRules::GetStreakName(Streak)), bAlly ? TEXT("ally") : TEXT("enemy"));
	}
	UQIRNAudio* Audio = GetAudio();
	// Only a streak listed in the rules gets a voice line, since the name is built from the
	// message. An ally's "Abc" would become friendly_abc.
	if (Audio && QIRNRules::GetEntry(TEXT("streaks"), Streak))
	{
		Audio->PlayVoiceLine((bAlly ? TEXT("friendly_") : TEXT("enemy_")) + Streak.ToLower(), 0.9f);
	}
}

void UQIRNMatch::HandleSweep(const TSharedPtr<FJsonObject>& Message)
{
	// MyTeam and MyId start at -1, so a missing field falls back to -2, which does not match them
	// before they are assigned.
	const bool bOurs = IsTeamMode() ? QIRNJson::GetInt(Message, TEXT("team"), -2) == MyTeam : QIRNJson::GetInt(Message, TEXT("owner"), -2) == MyId;
	if (bOurs)
	{
		SweepUntilMs = QIRNJson::GetNumber(Message, TEXT("until"), 0.0);
	}
}

void UQIRNMatch::HandleLights(const TSharedPtr<FJsonObject>& Message)
{
	// In team modes the message names the team that is hit. Otherwise it names the caller, so the
	// test is turned round and everyone but the owner is hit.
	const bool bAffected = IsTeamMode() ? QIRNJson::GetInt(Message, TEXT("team"), -2) == MyTeam : QIRNJson::GetInt(Message, TEXT("owner"), -2) != MyId;
	if (!bAffected)
	{
		return;
	}
	LightsOutUntilMs = QIRNJson::GetNumber(Message, TEXT("until"), 0.0);
	// The blackout also ends a sweep that is still running.
	SweepUntilMs = 0.0;
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->ShowBanner(TEXT("LIGHTS OUT: YOUR MINIMAP IS DOWN"), 3.0f, FString());
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlaySound2D(TEXT("SFX_PowerDown"), 0.7f, 1.0f);
	}
}

void UQIRNMatch::HandleStrike(const TSharedPtr<FJsonObject>& Message)
{
	const double At = QIRNJson::GetNumber(Message, TEXT("at"), 0.0);
	if (AQIRNGadget* Ring = AQIRNGadget::SpawnStrikeMarker(World.Get(), QIRNJson::GetVector(Message, TEXT("p"))))
	{
		FQIRNStrikeMarker Marker;
		Marker.Ring = Ring;
		// The message holds a room time in milliseconds. With at 12000 and a room clock of 9500
		// the ring stays 2.5 s; a strike whose time has passed still shows for 0.3 s.
		Marker.Delay = FMath::Clamp(static_cast<float>((At - ServerNowMs()) * 0.001), MinStrikeSeconds, MaxStrikeSeconds);
		StrikeMarkers.Add(Marker);
	}
}

void UQIRNMatch::HandleFlag(const TSharedPtr<FJsonObject>& Message)
{
	// A missing index becomes -1, which is not valid in the array.
	const int32 Index = QIRNJson::GetInt(Message, TEXT("i"), -1);
	if (!Flags.IsValidIndex(Index))
	{
		return;
	}
	FQIRNFlagPoint& Flag = Flags[Index];
	// UpdateFlagMarkers takes the flag's colours from this value on its next run.
	Flag.Owner = QIRNJson::GetInt(Message, TEXT("owner"), -1);
	// A neutral flag is nobody's, also while this player has no team.
	const bool bOurs = Flag.Owner >= 0 && Flag.Owner == MyTeam;
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->ShowBanner(FString::Printf(TEXT("%s %s \u00B7 %s"), bOurs ? TEXT("WE HAVE") : TEXT("WE LOST"), *ShownText(Flag.Key, MaxNameChars),
								 *ShownText(Flag.Name, MaxNameChars)),
			2.5f, bOurs ? TEXT("ally") : TEXT("enemy"));
	}
	UQIRNAudio* Audio = GetAudio();
	// A flag with the key A gives captured_a or lost_a.
	if (Audio && IsVoiceKey(Flag.Key))
	{
		Audio->PlayVoiceLine((bOurs ? TEXT("captured_") : TEXT("lost_")) + Flag.Key.ToLower(), 0.9f);
	}
}

// Replays another player's throw in the local soldier's arsenal, so without a local soldier there
// is nowhere to put it.
void UQIRNMatch::HandleNade(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Thrower = QIRNJson::GetInt(Message, TEXT("id"), 0);
	AQIRNSoldier* Soldier = GetLocalSoldier();
	if (Thrower == MyId || !Soldier)
	{
		return;
	}
	// Time already cooked: never negative, so that no fuse runs backwards and keeps its body flying.
	const float Cooked = FMath::Max(0.0f, static_cast<float>(QIRNJson::GetNumber(Message, TEXT("ft"), 0.0)));
	FQIRNArsenal& Arsenal = Soldier->Arsenal;
	Arsenal.SpawnProjectile(QIRNJson::GetVector(Message, TEXT("o")), QIRNJson::GetVector(Message, TEXT("v")), false,
		QIRNJson::GetString(Message, TEXT("n"), TEXT("gl")), Cooked, Thrower);
	int32 Pid = -1;
	if (QIRNJson::ReadInt(QIRNJson::GetField(Message, TEXT("pid")), Pid) && Arsenal.Projectiles.Num() > 0)
	{
		// Relies on SpawnProjectile adding at the end of the list. The id lets HandleBoom refer to
		// this projectile later.
		Arsenal.Projectiles.Last().Pid = Pid;
	}
}

void UQIRNMatch::HandleBoom(const TSharedPtr<FJsonObject>& Message)
{
	const FString Kind = QIRNJson::GetString(Message, TEXT("n"), FString());
	const FVector Point = QIRNJson::GetVector(Message, TEXT("p"));
	// A strike has no projectile to set off, so its effects are played directly, and for the
	// player who called it too.
	if (Kind.Equals(TEXT("strike"), ESearchCase::IgnoreCase))
	{
		UWorld* Bound = World.Get();
		AQIRNFxActor::SpawnExplosion(Bound, Point, 2.2f);
		if (UQIRNAudio* Audio = GetAudio())
		{
			Audio->PlaySoundAtLocation(TEXT("SFX_Explosion"), Point, 1.0f, true, 1.0f);
		}
		AQIRNFxActor::ShakeNear(Bound, Point, 1.2f);
		return;
	}
	const int32 Thrower = QIRNJson::GetInt(Message, TEXT("id"), 0);
	AQIRNSoldier* Soldier = GetLocalSoldier();
	if (Thrower != MyId && Soldier)
	{
		// The detonation is identified by thrower, kind and projectile id, with -1 when the
		// message has none. An empty kind becomes "gl", the same fallback that HandleNade uses for
		// a missing one.
		Soldier->Arsenal.DetonateFromServer(Thrower, Kind.IsEmpty() ? FString(TEXT("gl")) : Kind, Point, QIRNJson::GetInt(Message, TEXT("pid"), -1));
	}
}
