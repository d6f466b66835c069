/*
 * Draws the remote side of the match by sampling buffered snapshots slightly in the past and
 * moving puppets, drones and sentries to the sampled places. Players must already be on the roster
 * to be shown, while enemies and entities are created when their row first appears and destroyed
 * when it is gone. The sampled values are also stored in the entries, where aiming and ally checks
 * read them. Gun pickups are different: they come from the rules' marker list and run on local
 * timers. One shared hidden flag covers all these actors.
 */
#include "QIRNMatch.h"

#include "Engine/World.h"
#include "QIRNAudio.h"
#include "QIRNGadget.h"
#include "QIRNGun.h"
#include "QIRNJson.h"
#include "QIRNMatchHud.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"

namespace
{
	// The remote world is shown this far in the past, between two snapshots.
	constexpr double DisplayDelayMs = 110.0;
	// These caps are in metres per second and keep a sudden jump, such as a respawn, from giving
	// an absurd running speed.
	constexpr float PlayerSpeedCap = 12.0f;
	constexpr float EnemySpeedCap = 8.0f;
	constexpr float DeathDelaySeconds = 0.8f;
	constexpr int32 EnemyDeadState = 6;
	constexpr int32 EnemyAimingState = 3;
	constexpr float SinkAfterSeconds = 10.0f;
	constexpr float SinkSpeed = 60.0f;
	constexpr float PickupReach = 120.0f;
	constexpr float PickupHeight = 150.0f;
	constexpr float PickupRespawnSeconds = 30.0f;

	// Smoothed metres per second between the body's place and the sampled one.
	float EstimateSpeed(float Speed, const FVector& Sampled, const AActor& Body, float DeltaSeconds, float Cap)
	{
		// The factor 0.01 turns centimetres into metres, and the floor of 0.001 s prevents
		// division by zero. A body 10 cm behind in a 0.02 s frame gives 5 m/s; the next line then
		// moves the old speed 12 percent of the way there.
		const float Raw = FMath::Min(static_cast<float>(FVector::Dist(Sampled, Body.GetActorLocation()) * 0.01) / FMath::Max(DeltaSeconds, 0.001f), Cap);
		return Speed + (Raw - Speed) * FMath::Min(6.0f * DeltaSeconds, 1.0f);
	}

	// Takes out the entries whose rows the sampled snapshots no longer have, with the actor each
	// shows.
	template <typename EntryType, typename RowType, typename ActorType>
	void RemoveGone(TMap<int32, EntryType>& Entries, const TMap<int32, RowType>& Rows, TWeakObjectPtr<ActorType> EntryType::*Actor)
	{
		// Removal goes through the iterator, so the walk stays valid while entries disappear. The
		// actor is destroyed first, since the entry holds the pointer used to reach it.
		for (auto It = Entries.CreateIterator(); It; ++It)
		{
			if (!Rows.Contains(It->Key))
			{
				if (ActorType* Shown = (It->Value.*Actor).Get())
				{
					Shown->Destroy();
				}
				It.RemoveCurrent();
			}
		}
	}

	FString GunAt(int32 Index)
	{
		// An index outside the gun list becomes "sidearm", so a weapon name is always available.
		const TArray<FString>& Keys = QIRNRules::GetGunKeys();
		return Keys.IsValidIndex(Index) ? Keys[Index] : FString(TEXT("sidearm"));
	}

	bool Has(int32 Flags, int32 Bit)
	{
		return Bit != 0 && (Flags & Bit) != 0;
	}
}

void UQIRNMatch::UpdatePuppets(float DeltaSeconds)
{
	TMap<int32, FQIRNSnapPlayer> Rows;
	if (bKillcamPlaying)
	{
		// The killcam supplies its own rows, and these replace live sampling until it ends.
		Rows = KillcamFrame;
	}
	else
	{
		// With the server clock at 5000 ms this samples the moment 4890 ms, which usually has a
		// snapshot on either side to blend between.
		SamplePlayers(Snapshots, ServerNowMs() - DisplayDelayMs, Rows);
	}
	const int32 Dead = QIRNRules::GetFlag(TEXT("dead"));
	const int32 Crouch = QIRNRules::GetFlag(TEXT("crouch"));
	const int32 Air = QIRNRules::GetFlag(TEXT("air"));
	const int32 Sprint = QIRNRules::GetFlag(TEXT("sprint"));
	const int32 Firing = QIRNRules::GetFlag(TEXT("firing"));
	for (const auto& Pair : Rows)
	{
		const FQIRNSnapPlayer& Row = Pair.Value;
		FQIRNRemotePlayer* Entry = FindPlayer(Row.Id);
		// A snapshot can mention someone the roster does not hold; no entry is made for them here.
		if (!Entry)
		{
			continue;
		}
		if (Row.Team >= 0 && Row.Team != Entry->Team)
		{
			Entry->Team = Row.Team;
		}
		Entry->Weapon = GunAt(Row.WeaponIndex);
		Entry->Hp = Row.Hp;
		// Own health skips the display delay. It is taken only while alive and outside the
		// killcam, and only from a snapshot later than the last damage, so an older snapshot
		// cannot undo a hit already shown.
		if (Entry->bIsMe && bAlive && !bKillcamPlaying && Snapshots.Num() > 0 && Snapshots.Last().ServerMs > LastDamageMs)
		{
			// The newest snapshot's health, unless a later "dmg" said otherwise.
			if (const FQIRNSnapPlayer* Newest = Snapshots.Last().Players.FindByPredicate([this](const FQIRNSnapPlayer& Each) { return Each.Id == MyId; }))
			{
				Hp = Newest->Hp;
			}
		}
		Entry->bAlive = !Has(Row.Flags, Dead);
		Entry->SnapFlags = Row.Flags;
		Entry->Position = Row.Position;
		Entry->bHasSample = true;
		Entry->Yaw = Row.Yaw;
		// Wraps the pitch into the range from minus pi to pi, so 6.0 radians becomes about -0.283.
		Entry->AimPitch = FMath::Atan2(FMath::Sin(Row.Pitch), FMath::Cos(Row.Pitch));
		AQIRNPuppet* Puppet = Entry->Puppet.Get();
		// The local player's entry is kept up to date above, but has no puppet to pose.
		if (Entry->bIsMe || !Puppet)
		{
			continue;
		}
		// Has to come before ApplyPose, because it measures how far the body still stands from its
		// new place.
		Entry->Speed = EstimateSpeed(Entry->Speed, Row.Position, *Puppet, DeltaSeconds, PlayerSpeedCap);
		Puppet->Speed = Entry->Speed;
		Puppet->bCrouched = Has(Row.Flags, Crouch);
		Puppet->bInAir = Has(Row.Flags, Air);
		Puppet->bAiming = !Has(Row.Flags, Sprint);
		Puppet->AimPitch = Entry->AimPitch;
		Puppet->SetGun(QIRNRules::GetGunKind(Entry->Weapon), QIRNRules::ResolveGunId(Entry->Weapon));
		// Only bots fire from the snapshot bit; for other players HandleFire plays the shot.
		if (Has(Row.Flags, Firing) && Entry->bBot)
		{
			Puppet->PlayFire();
		}
		// One snapshot's bits cannot flicker the death: the puppet follows after 0.8 s.
		if (Entry->bAlive == Puppet->bDead)
		{
			// Equal values mean that the entry and the puppet disagree, since one says alive and
			// the other dead. The time adds up over consecutive frames, and a single frame of
			// agreement sets it back to zero.
			Entry->AliveTimer += DeltaSeconds;
			if (Entry->AliveTimer > DeathDelaySeconds)
			{
				Entry->AliveTimer = 0.0f;
				if (Entry->bAlive)
				{
					Puppet->Revive();
				}
				else
				{
					Puppet->SetDead();
				}
			}
		}
		else
		{
			Entry->AliveTimer = 0.0f;
		}
		Puppet->ApplyPose(Row.Position, Row.Yaw, DeltaSeconds);
		Puppet->SetActorHiddenInGame(bHidden || (bKillcamPlaying && Row.Id == KillcamKillerId));
	}
}

void UQIRNMatch::UpdateEnemies(float DeltaSeconds)
{
	TMap<int32, FQIRNSnapEnemy> Rows;
	SampleEnemies(Snapshots, ServerNowMs() - DisplayDelayMs, Rows);
	for (const auto& Pair : Rows)
	{
		const FQIRNSnapEnemy& Row = Pair.Value;
		FQIRNRemoteEnemy* Entry = Enemies.Find(Row.Id);
		if (!Entry)
		{
			FQIRNRemoteEnemy Made;
			Made.Id = Row.Id;
			// Kind 0 or below is "pistol", 1 is "rifle" and anything higher is "heavy"; the heavy
			// body also carries the rifle gun.
			Made.Model = Row.Kind <= 0 ? TEXT("pistol") : Row.Kind == 1 ? TEXT("rifle") : TEXT("heavy");
			if (AQIRNPuppet* Puppet = SpawnPuppet(Made.Model))
			{
				Puppet->SetGun(Made.Model == TEXT("pistol") ? TEXT("pistol") : TEXT("rifle"), FString());
				Puppet->SetHidden(bHidden);
				Made.Puppet = Puppet;
			}
			Entry = &Enemies.Add(Row.Id, Made);
		}
		Entry->Position = Row.Position;
		Entry->Yaw = Row.Yaw;
		Entry->bDead = Row.State == EnemyDeadState;
		AQIRNPuppet* Puppet = Entry->Puppet.Get();
		if (!Puppet)
		{
			continue;
		}
		// Enemies die at once, without the delay players have, and nothing in this loop revives
		// them.
		if (Entry->bDead && !Puppet->bDead)
		{
			Puppet->SetDead();
		}
		Entry->Speed = EstimateSpeed(Entry->Speed, Row.Position, *Puppet, DeltaSeconds, EnemySpeedCap);
		Puppet->Speed = Entry->Speed;
		Puppet->bAiming = Row.State >= EnemyAimingState;
		// A body dead for more than 10 s sinks into the floor.
		const FVector Pose = Row.Position - FVector(0.0, 0.0, FMath::Max(Puppet->DeathTime - SinkAfterSeconds, 0.0f) * SinkSpeed);
		// A body dead for 12 s is drawn 2 s times 60, or 120 cm, below its sampled place.
		Puppet->ApplyPose(Pose, Row.Yaw, DeltaSeconds);
	}
	// Runs after the loop, so an enemy missing from the sampled rows loses its body in the same
	// update.
	RemoveGone(Enemies, Rows, &FQIRNRemoteEnemy::Puppet);
}

void UQIRNMatch::UpdateEntities(float DeltaSeconds)
{
	TMap<int32, FQIRNSnapEntity> Rows;
	SampleEntities(Snapshots, ServerNowMs() - DisplayDelayMs, Rows);
	const FString Kind = QIRNRules::GetModeKind(Mode);
	for (const auto& Pair : Rows)
	{
		const FQIRNSnapEntity& Row = Pair.Value;
		FQIRNRemoteEntity* Entry = Entities.Find(Row.Id);
		if (!Entry)
		{
			FQIRNRemoteEntity Made;
			Made.Id = Row.Id;
			Made.Kind = Row.Kind;
			Made.Team = Row.Team;
			Made.Owner = Row.Owner;
			// Friendliness is settled once, at creation, and also picks the look of the body. A
			// later change of the local team does not alter it.
			Made.bFriendly = Row.Owner == MyId || Kind.Equals(TEXT("pve"), ESearchCase::IgnoreCase)
				|| (Kind.Equals(TEXT("team"), ESearchCase::IgnoreCase) && Row.Team == MyTeam);
			Made.Body = AQIRNGadget::SpawnDrone(World.Get(), Row.Kind != 0, Made.bFriendly);
			Entry = &Entities.Add(Row.Id, Made);
		}
		Entry->Position = Row.Position;
		Entry->Yaw = Row.Yaw;
		if (AQIRNGadget* Body = Entry->Body.Get())
		{
			AQIRNGadget::SetPose(Body, Row.Kind != 0, Row.Position, Row.Yaw, DeltaSeconds, Row.Id);
			Body->SetActorHiddenInGame(bHidden);
		}
	}
	RemoveGone(Entities, Rows, &FQIRNRemoteEntity::Body);
}

void UQIRNMatch::UpdatePickups(float DeltaSeconds)
{
	UWorld* Bound = World.Get();
	AQIRNSoldier* Soldier = GetLocalSoldier();
	if (!Bound || !Soldier)
	{
		return;
	}
	if (!bPickupsPlaced)
	{
		// Set before the list is read, so a missing or empty list is not looked up again on every
		// update.
		bPickupsPlaced = true;
		const TArray<TSharedPtr<FJsonValue>>* Spots = QIRNJson::GetArray(QIRNRules::GetSection(TEXT("markers")), TEXT("pickups"));
		for (const TSharedPtr<FJsonValue>& Element : Spots ? *Spots : TArray<TSharedPtr<FJsonValue>>())
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			// A malformed marker is skipped without costing the others their place.
			if (!Element.IsValid() || !Element->TryGetObject(Object) || !Object)
			{
				continue;
			}
			FQIRNPickup Pickup;
			Pickup.GunId = QIRNJson::GetString(*Object, TEXT("weapon"), FString());
			Pickup.Position = QIRNJson::GetVector(*Object, TEXT("pos"));
			Pickup.Body = AQIRNGadget::SpawnGunPickup(Bound, Pickup.GunId, Pickup.Position);
			Pickups.Add(Pickup);
		}
	}
	const double Time = Bound->GetTimeSeconds();
	const FVector Feet = Soldier->GetFootLocation();
	for (FQIRNPickup& Pickup : Pickups)
	{
		Pickup.Timer = FMath::Max(0.0f, Pickup.Timer - DeltaSeconds);
		if (AQIRNGadget* Body = Pickup.Body.Get())
		{
			Body->SetActorHiddenInGame(Pickup.Timer > 0.0f || bHidden);
			// The gun bobs between 85 and 95 cm above its spot and makes a full turn in about 5.2
			// s.
			Body->SetActorLocationAndRotation(Pickup.Position + FVector(0.0, 0.0, 90.0 + 5.0 * FMath::Sin(2.0 * Time)), FRotator(0.0, Time * 68.75494, 0.0));
		}
		const FVector Offset = Pickup.Position - Feet;
		// The reach is a flat circle compared in squares, with height tested apart: an offset of
		// 100 and 60 gives 13600, under 14400, and so is in reach. A pickup still waiting to
		// respawn, or a dead player, ends the check.
		if (Pickup.Timer > 0.0f || !bAlive || Offset.X * Offset.X + Offset.Y * Offset.Y >= PickupReach * PickupReach || FMath::Abs(Offset.Z) >= PickupHeight)
		{
			continue;
		}
		Soldier->Arsenal.PickUpWeapon(Pickup.GunId);
		Pickup.Timer = PickupRespawnSeconds;
		if (UQIRNAudio* Audio = GetAudio())
		{
			Audio->PlaySound2D(TEXT("SFX_Pickup"), 0.8f, 1.0f);
		}
		if (UQIRNMatchHud* MatchHud = Hud.Get())
		{
			MatchHud->ShowBanner(TEXT("PICKED UP ") + QIRNRules::GetWeaponDisplayName(QIRNRules::ResolveGunId(Pickup.GunId)), 2.0f, FString());
		}
	}
}

void UQIRNMatch::SetHidden(bool bInHidden)
{
	// Stored as well as applied, because new bodies and the per-frame updates read it. Pickups are
	// left out below since UpdatePickups applies the flag itself.
	bHidden = bInHidden;
	for (auto& Pair : Enemies)
	{
		if (AQIRNPuppet* Puppet = Pair.Value.Puppet.Get())
		{
			Puppet->SetHidden(bInHidden);
		}
	}
	for (auto& Pair : Players)
	{
		if (AQIRNPuppet* Puppet = Pair.Value.Puppet.Get())
		{
			Puppet->SetHidden(bInHidden);
		}
	}
	for (auto& Pair : Entities)
	{
		if (AQIRNGadget* Body = Pair.Value.Body.Get())
		{
			Body->SetActorHiddenInGame(bInHidden);
		}
	}
	for (FQIRNFlagPoint& Flag : Flags)
	{
		if (AQIRNGadget* Marker = Flag.Marker.Get())
		{
			Marker->SetActorHiddenInGame(bInHidden);
		}
	}
}
