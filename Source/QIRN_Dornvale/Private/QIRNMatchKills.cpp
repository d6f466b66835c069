#include "QIRNMatch.h"

#include "HAL/PlatformTime.h"
#include "QIRNAudio.h"
#include "QIRNGun.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "QIRNPlayerSettings.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

namespace
{
	// Marks a missing killer or victim id. It must stay apart from the other negative ids, because
	// HandleKill names an unlisted negative killer as an intruder.
	constexpr int32 NoId = -99999;
	constexpr double KillcamDelaySeconds = 1.1;
	// The replay window is measured in server milliseconds around the death, 5300 ms in total,
	// while the delay above counts seconds on the local clock.
	constexpr double KillcamBeforeMs = 4500.0;
	constexpr double KillcamAfterMs = 800.0;
	constexpr int32 KillcamMinFrames = 10;
	constexpr double ShotShownMs = 2200.0;

	bool HasPerk(const FQIRNLoadout& Class, const TCHAR* Perk)
	{
		return Class.Perks.ContainsByPredicate([Perk](const FString& Each) { return Each.Equals(Perk, ESearchCase::IgnoreCase); });
	}

	bool IsModeKind(const FString& Mode, const TCHAR* Kind)
	{
		return QIRNRules::GetModeKind(Mode).Equals(Kind, ESearchCase::IgnoreCase);
	}
}

// The message carries the health that remains, not the amount lost. With Hp at 80 and an incoming
// 55, Lost becomes 25, so the subtraction has to come before Hp is overwritten.
void UQIRNMatch::HandleDamage(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Id = QIRNJson::GetInt(Message, TEXT("id"), 0);
	const float NewHp = static_cast<float>(QIRNJson::GetNumber(Message, TEXT("hp"), 100.0));
	FQIRNRemotePlayer* Entry = FindPlayer(Id);
	if (Entry)
	{
		// Stored for the local player too. HandleOwnDeath later shows the killer's health from
		// this entry.
		Entry->Hp = NewHp;
	}
	if (Id != MyId)
	{
		if (AQIRNPuppet* Puppet = Entry ? Entry->Puppet.Get() : nullptr)
		{
			Puppet->HitFlash = AQIRNPuppet::HitFlashSeconds;
		}
		return;
	}
	const float Lost = Hp - NewHp;
	Hp = NewHp;
	LastDamageMs = ServerNowMs();
	// A heal or an unchanged value stops here: the new health is kept, but there is no indicator,
	// hurt sound or flinch.
	if (Lost <= 0.0f)
	{
		return;
	}
	FVector Direction = FVector::ZeroVector;
	const TArray<TSharedPtr<FJsonValue>>* Dir = QIRNJson::GetArray(Message, TEXT("dir"));
	if (Dir && Dir->Num() > 2)
	{
		// Flips the received direction and scales it to length 1, so (0, 2, 0) becomes (0, -1, 0).
		// A near-zero vector, or an array with fewer than three elements, leaves the zero vector.
		Direction = -QIRNRules::VectorFromJson(*Dir, 0);
		Direction = Direction.SizeSquared() < 1e-8 ? FVector::ZeroVector : Direction.GetSafeNormal();
	}
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->AddDamageIndicator(Lost, Direction);
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlaySound2D(TEXT("SFX_Hurt"), 0.7f, 1.0f);
	}
	if (AQIRNSoldier* Soldier = GetLocalSoldier())
	{
		Soldier->ApplyFlinch(Lost, HasPerk(Class, TEXT("toughness")));
	}
}

void UQIRNMatch::HandleKill(const TSharedPtr<FJsonObject>& Message)
{
	const int32 KillerId = QIRNJson::GetInt(Message, TEXT("killer"), NoId);
	const int32 VictimId = QIRNJson::GetInt(Message, TEXT("victim"), NoId);
	const bool bHeadshot = QIRNJson::GetBool(Message, TEXT("hs"));
	const FString Weapon = QIRNJson::GetString(Message, TEXT("w"), FString());
	UQIRNMatchHud* MatchHud = Hud.Get();
	UQIRNAudio* Audio = GetAudio();
	const FQIRNRemotePlayer* Killer = FindPlayer(KillerId);

	// With "ek" set, the victim id belongs to Enemies, not Players. This branch returns early, so
	// such kills never touch MyKills, perks, assists or the local death.
	if (QIRNJson::GetBool(Message, TEXT("ek")))
	{
		if (FQIRNRemoteEnemy* Bot = Enemies.Find(VictimId))
		{
			if (AQIRNPuppet* Puppet = Bot->Puppet.Get())
			{
				Puppet->SetDead();
			}
			Bot->bDead = true;
		}
		if (KillerId == MyId)
		{
			++MyEnemyKills;
			if (MatchHud)
			{
				MatchHud->ShowHitMarker(bHeadshot ? TEXT("headshot") : TEXT("kill"));
			}
			if (Audio)
			{
				Audio->PlaySound2D(TEXT("SFX_KillConfirm"), 0.8f, 1.0f);
			}
		}
		if (MatchHud)
		{
			MatchHud->AddKill(Killer ? Killer->Name : FString(), true, TEXT("INTRUDER"), false, Weapon, bHeadshot, KillerId == MyId, false);
		}
		return;
	}

	if (FQIRNRemotePlayer* Victim = FindPlayer(VictimId))
	{
		Victim->bAlive = false;
		if (AQIRNPuppet* Puppet = Victim->Puppet.Get())
		{
			Puppet->SetDead();
		}
	}
	const FQIRNRemotePlayer* Victim = FindPlayer(VictimId);
	if (MatchHud)
	{
		// A listed killer gives its name. An unlisted id such as -3 gives INTRUDER, while a
		// missing id (NoId) or an unlisted id of 0 or more gives an empty name.
		const FString KillerName = Killer ? Killer->Name : KillerId < 0 && KillerId != NoId ? FString(TEXT("INTRUDER")) : FString();
		MatchHud->AddKill(KillerName, Killer ? IsAlly(*Killer) : false, Victim ? Victim->Name : FString(TEXT("?")), Victim ? IsAlly(*Victim) : true,
			Weapon, bHeadshot, KillerId == MyId || VictimId == MyId, !Killer || KillerId == VictimId);
	}
	// Killing oneself earns no kill, marker, sound or ammo.
	if (KillerId == MyId && VictimId != MyId)
	{
		++MyKills;
		if (MatchHud)
		{
			MatchHud->ShowHitMarker(bHeadshot ? TEXT("headshot") : TEXT("kill"));
		}
		if (Audio)
		{
			Audio->PlaySound2D(TEXT("SFX_KillConfirm"), 0.8f, 1.0f);
		}
		AQIRNSoldier* Soldier = GetLocalSoldier();
		if (Soldier && HasPerk(Class, TEXT("scavenger")))
		{
			Soldier->Arsenal.RefillAmmo(false);
		}
	}
	if (const TArray<TSharedPtr<FJsonValue>>* Assists = QIRNJson::GetArray(Message, TEXT("assist")); Assists && MatchHud)
	{
		for (const TSharedPtr<FJsonValue>& Assist : *Assists)
		{
			int32 Id = 0;
			// The read must succeed before the comparison, otherwise an unreadable element would
			// leave 0 and could match a local id of 0.
			if (QIRNJson::ReadInt(Assist, Id) && Id == MyId)
			{
				MatchHud->ShowHitMarker(TEXT("assist"));
			}
		}
	}
	if (VictimId == MyId)
	{
		// Killer was looked up at the top of HandleKill, so nothing before this call may add or
		// remove players.
		HandleOwnDeath(Message, Killer);
	}
}

// Killer is null when the message names nobody in the player table; the death card then shows a
// cause instead of a name.
void UQIRNMatch::HandleOwnDeath(const TSharedPtr<FJsonObject>& Message, const FQIRNRemotePlayer* Killer)
{
	++MyDeaths;
	bAlive = false;
	const double Respawn = QIRNJson::GetNumber(Message, TEXT("rs"), 0.0);
	// A missing, zero or negative "rs" falls back to 5 seconds in pve modes and 4 in others; 2.5
	// is used as it is.
	RespawnTimer = Respawn > 0.0 ? static_cast<float>(Respawn) : IsModeKind(Mode, TEXT("pve")) ? 5.0f : 4.0f;
	ReadyCount = 0;
	if (AQIRNSoldier* Soldier = GetLocalSoldier())
	{
		Soldier->bAlive = false;
		if (Soldier->Arsenal.bCooking)
		{
			Soldier->Arsenal.ReleaseGrenade();
		}
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlaySound2D(TEXT("SFX_PlayerDown"), 0.8f, 1.0f);
	}
	const FString Weapon = QIRNJson::GetString(Message, TEXT("w"), FString());
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		if (Killer)
		{
			MatchHud->ShowDeathCard(true, Killer->Name, IsAlly(*Killer), Killer->bBot, Weapon, Killer->Hp, FString());
		}
		else
		{
			const TCHAR* Cause = Weapon.Equals(TEXT("oob"), ESearchCase::IgnoreCase) ? TEXT("LEFT THE COMBAT AREA") : TEXT("KILLED");
			MatchHud->ShowDeathCard(true, FString(), false, false, Weapon, 0.0f, Cause);
		}
		MatchHud->SetRespawn(RespawnTimer, QIRNRules::GetModeBool(Mode, TEXT("loadouts"), true));
	}
	const int32 KillerId = QIRNJson::GetInt(Message, TEXT("killer"), NoId);
	// Needs a listed killer other than the local player, at least 11 recorded frames and the
	// killcam switch. If both ids are missing they compare equal and no killcam is armed.
	if (Killer && Killer->Id != MyId && KillerId != QIRNJson::GetInt(Message, TEXT("victim"), NoId) && KillcamHistory.Num() > KillcamMinFrames
		&& GQIRNKillcam)
	{
		bKillcamPending = true;
		bKillcamPlaying = false;
		KillcamKillerId = KillerId;
		KillcamWeapon = Weapon;
		// The start is on the local clock, the window on the server clock. A death at server time
		// 100000 replays 95500 to 100800.
		KillcamStartAt = FPlatformTime::Seconds() + KillcamDelaySeconds;
		const double DeathMs = ServerNowMs();
		KillcamFromMs = DeathMs - KillcamBeforeMs;
		KillcamToMs = DeathMs + KillcamAfterMs;
	}
}

void UQIRNMatch::HandleOver(const TSharedPtr<FJsonObject>& Message)
{
	// A repeated message is ignored until HandleRestart clears bOver, so the music stop, sounds
	// and result screen happen once per match.
	if (bOver)
	{
		return;
	}
	bOver = true;
	bWon = QIRNJson::GetBool(Message, TEXT("won"));
	SkipKillcam();
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->StopMusic(1.2f);
		Audio->PlaySound2D(bWon ? TEXT("ST_Victory") : TEXT("ST_Defeat"), 0.8f, 1.0f);
		Audio->PlayVoiceLine(bWon ? TEXT("victory") : TEXT("defeat"), 0.9f);
	}
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->ShowMatchOver(Message);
	}
}

void UQIRNMatch::HandleStreakReady(const TSharedPtr<FJsonObject>& Message)
{
	ReadyStreaks = QIRNRules::GetStringArray(Message, TEXT("ready"));
	const TSharedPtr<FJsonValue> Count = QIRNJson::GetField(Message, TEXT("n"));
	int32 Rounded = 0;
	const bool bCount = QIRNJson::ReadInt(Count, Rounded);
	// A missing count keeps the old one, but a count that is present and unreadable sets it to 0.
	if (Count.IsValid())
	{
		ReadyCount = Rounded;
	}
	// Voice lines are named only after streaks the rules know: room text never picks an asset.
	if (ReadyStreaks.Num() > 0 && bCount && Rounded > 0 && QIRNRules::GetEntry(TEXT("streaks"), ReadyStreaks.Last()))
	{
		if (UQIRNAudio* Audio = GetAudio())
		{
			Audio->PlayVoiceLine(TEXT("streak_") + ReadyStreaks.Last().ToLower(), 0.9f);
		}
	}
}

// Markers are appended, so the caller decides whether the arrays start empty.
void UQIRNMatch::GetMinimapMarkers(TArray<FQIRNMinimapMarker>& OutAllies, TArray<FQIRNMinimapMarker>& OutEnemies, bool& bOutLightsOut,
	bool& bOutSweep) const
{
	const double Now = ServerNowMs();
	bOutLightsOut = Now < LightsOutUntilMs;
	// Lights out suppresses a sweep that is still running.
	bOutSweep = !bOutLightsOut && Now < SweepUntilMs;
	const int32 Ghost = QIRNRules::GetFlag(TEXT("ghost"));
	const auto FiredLately = [Now](const TMap<int32, double>& Shots, int32 Id)
	{
		const double* At = Shots.Find(Id);
		// A shot at 10000 ms shows its shooter up to, but not at, 12200 ms.
		return At && Now - *At < ShotShownMs;
	};
	for (const auto& Pair : Players)
	{
		const FQIRNRemotePlayer& Player = Pair.Value;
		if (Player.Id == MyId || !Player.bAlive || !Player.bHasSample)
		{
			continue;
		}
		FQIRNMinimapMarker Marker;
		Marker.Position = Player.Position;
		Marker.Yaw = Player.Yaw;
		// The order decides the marker: allies always show, a recent shot reveals an opponent even
		// with the ghost flag, and the sweep adds only those without that flag.
		if (IsAlly(Player))
		{
			OutAllies.Add(Marker);
		}
		else if (FiredLately(LastShotMs, Player.Id))
		{
			OutEnemies.Add(Marker);
		}
		else if (bOutSweep && (Player.SnapFlags & Ghost) == 0)
		{
			Marker.bBySweep = true;
			OutEnemies.Add(Marker);
		}
	}
	if (!IsModeKind(Mode, TEXT("pve")))
	{
		return;
	}
	for (const auto& Pair : Enemies)
	{
		if (!Pair.Value.bDead && FiredLately(LastEnemyShotMs, Pair.Value.Id))
		{
			FQIRNMinimapMarker Marker;
			Marker.Position = Pair.Value.Position;
			OutEnemies.Add(Marker);
		}
	}
}

// KillcamFrame must be filled before this call. If the killer is not in it, the soldier's view
// stays as it was.
void UQIRNMatch::UpdateKillcamView()
{
	AQIRNSoldier* Soldier = GetLocalSoldier();
	const FQIRNSnapPlayer* Killer = KillcamFrame.Find(KillcamKillerId);
	if (!Soldier || !Killer)
	{
		return;
	}
	const bool bCrouched = (Killer->Flags & QIRNRules::GetFlag(TEXT("crouch"))) != 0;
	Soldier->bExternalView = true;
	Soldier->ExternalViewLocation = Killer->Position + FVector(0.0, 0.0, bCrouched ? 117.0 : 162.0);
	// Wraps the pitch into -180 to 180 degrees, so a stored 350 degrees turns into -10.
	const double Pitch = FMath::Atan2(FMath::Sin(static_cast<double>(Killer->Pitch)), FMath::Cos(static_cast<double>(Killer->Pitch)));
	Soldier->ExternalViewRotation = FRotator(FMath::RadiansToDegrees(Pitch), FMath::RadiansToDegrees(static_cast<double>(Killer->Yaw)), 0.0);

	const FQIRNSnapPlayer* Me = KillcamFrame.Find(MyId);
	if (!Me)
	{
		return;
	}
	AQIRNPuppet* Body = KillcamBody.Get();
	// The body is spawned on first need and then reused. It is only hidden between killcams, so
	// each update has to show it again.
	if (!Body)
	{
		Body = SpawnPuppet(PuppetModel(MyTeam, MyId));
		KillcamBody = Body;
	}
	if (!Body)
	{
		return;
	}
	Body->SetActorHiddenInGame(false);
	const bool bDead = (Me->Flags & QIRNRules::GetFlag(TEXT("dead"))) != 0;
	// Acts only on a change. A reused body may still be dead from an earlier replay, so it has to
	// be revived as well as killed.
	if (bDead && !Body->bDead)
	{
		Body->SetDead();
	}
	else if (!bDead && Body->bDead)
	{
		Body->Revive();
	}
	const TArray<FString>& GunKeys = QIRNRules::GetGunKeys();
	// An index outside the gun list falls back to the sidearm.
	const FString Gun = GunKeys.IsValidIndex(Me->WeaponIndex) ? GunKeys[Me->WeaponIndex] : FString(TEXT("sidearm"));
	Body->SetGun(QIRNRules::GetGunKind(Gun), QIRNRules::ResolveGunId(Gun));
	Body->bAiming = true;
	Body->ApplyPose(Me->Position, Me->Yaw, 1.0f / 60.0f);
}

// Does nothing unless a killcam is pending, so callers need not check first. HandleOwnDeath keeps
// the pending flag set for this reason when it arms one.
void UQIRNMatch::SkipKillcam()
{
	if (!bKillcamPending)
	{
		return;
	}
	bKillcamPending = bKillcamPlaying = false;
	if (UQIRNMatchHud* MatchHud = Hud.Get())
	{
		MatchHud->SetKillcam(false);
	}
	if (AQIRNPuppet* Body = KillcamBody.Get())
	{
		Body->SetActorHiddenInGame(true);
	}
	if (AQIRNSoldier* Soldier = GetLocalSoldier())
	{
		Soldier->bExternalView = false;
	}
}
