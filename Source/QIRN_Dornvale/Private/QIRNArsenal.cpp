/*
 * Holds at most two gun slots and the timers that decide when the gun in hand may fire, reload or
 * swap. ApplyLoadout fills the slots, and PickUpWeapon replaces or adds one. Tick drives the rest:
 * it counts the timers down, finishes reload steps, works out the spread, then fires or starts a
 * reload, and last advances cooking, melee and projectiles. Owner and the callbacks are optional
 * and are tested before use, and the rules fall back to the shared set when none were given.
 */
#include "QIRNArsenal.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "QIRNArsenalOwner.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"
#include "QIRNJson.h"
#include "QIRNRules.h"

namespace
{
	// Seconds.
	constexpr float SwapTime = 0.38f;
	constexpr float QuickSwapTime = 0.25f;
	constexpr float SwapLockTime = 0.2f;
	constexpr float TriggerBufferTime = 0.15f;
	constexpr float AutoReloadDelay = 0.25f;
	constexpr float CycleFraction = 0.85f;
	constexpr float PumpPoseTime = 0.45f;
	constexpr float MinPoseTime = 0.05f;
	constexpr float MinShellPoseTime = 0.2f;
	constexpr float NoGunSprintOut = 0.2f;

	// The "count" of rules[Section][Id], rounded half up; Default when the entry or key is missing.
	int32 GetEquipmentCount(const TCHAR* Section, const FString& Id, int32 Default, const FQIRNRulesData& Rules)
	{
		// An empty Id means that none is carried and gives 0, not Default.
		return Id.IsEmpty() ? 0 : QIRNJson::GetInt(QIRNRules::GetEntry(Section, Id, Rules), TEXT("count"), Default);
	}
}

FQIRNWeaponSlot FQIRNArsenal::MakeSlot(const FString& GunId, const TArray<FString>& Attachments) const
{
	FQIRNWeaponSlot Slot;
	// The loadout's perks go into the gun's numbers, so Loadout must be set before a slot is made.
	Slot.Gun = QIRNRules::ResolveGun(GunId, Attachments, Loadout.Perks, GetRules());
	Slot.Id = Slot.Gun.Id;
	Slot.Ammo = Slot.Gun.Mag;
	Slot.Reserve = Slot.Gun.Reserve;
	return Slot;
}

void FQIRNArsenal::ApplyLoadout(const FQIRNLoadout& InLoadout, bool bSwapLock)
{
	Loadout = InLoadout;
	Slots.Reset();
	if (!Loadout.Primary.IsEmpty() && QIRNRules::HasGun(Loadout.Primary, GetRules()))
	{
		Slots.Add(MakeSlot(Loadout.Primary, Loadout.Attachments));
	}
	if (!Loadout.Secondary.IsEmpty() && QIRNRules::HasGun(Loadout.Secondary, GetRules()))
	{
		Slots.Add(MakeSlot(Loadout.Secondary, TArray<FString>()));
	}
	if (Slots.IsEmpty())
	{
		// Guarantees a slot 0, which the lines below index without a check.
		Slots.Add(MakeSlot(TEXT("sidearm"), TArray<FString>()));
	}
	LethalCount = GetEquipmentCount(TEXT("lethals"), Loadout.Lethal, 1, GetRules());
	TacticalCount = GetEquipmentCount(TEXT("tacticals"), Loadout.Tactical, 2, GetRules());

	CurrentSlot = 0;
	ReloadTimer = 0.0f;
	CycleTimer = 0.0f;
	MeleeTimer = 0.0f;
	bCooking = false;
	AutoReloadTimer = -1.0f;
	ReadyTimer = bSwapLock ? SwapLockTime : 0.0f;

	ShowWeapon();
	if (WeaponChanged)
	{
		// A copy, so that the name stays valid even if the callback changes Slots.
		const FString Id = Slots[0].Id;
		WeaponChanged(Id);
	}
}

void FQIRNArsenal::SelectSlot(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return;
	}
	if (Index == CurrentSlot && Slots.Num() > 1 && ReadyTimer <= 0.0f && ReloadTimer <= 0.0f)
	{
		return;
	}
	CurrentSlot = Index;
	ReloadTimer = 0.0f;
	CycleTimer = 0.0f;
	// A pending reload belonged to the gun that was emptied.
	AutoReloadTimer = -1.0f;
	if (Owner)
	{
		Owner->GetViewmodelPoses().ReloadTime = 0.0f;
	}
	const float Swap = Loadout.Perks.Contains(TEXT("quickhands")) ? QuickSwapTime : SwapTime;
	// A swap never shortens a wait already running: with 0.9 s left of a slow gun's shot interval,
	// the new gun is ready after 0.9 s, not 0.38 s. Otherwise swapping away and back would skip
	// the interval.
	ReadyTimer = FMath::Max(Swap, ReadyTimer);

	ShowWeapon();
	if (WeaponChanged)
	{
		const FString Id = Slots[Index].Id;
		WeaponChanged(Id);
	}
}

void FQIRNArsenal::CycleWeapon()
{
	const int32 Count = Slots.Num();
	if (Count < 2)
	{
		return;
	}
	SelectSlot(((CurrentSlot + 1) % Count + Count) % Count);
	PlaySound2D(TEXT("SFX_Swap"), 0.6f);
}

void FQIRNArsenal::TryReload()
{
	if (!Slots.IsValidIndex(CurrentSlot) || ReloadTimer > 0.0f || MeleeTimer > 0.0f)
	{
		return;
	}
	const FQIRNWeaponSlot& Slot = Slots[CurrentSlot];
	if (Slot.Ammo < Slot.Gun.Mag && Slot.Reserve > 0)
	{
		StartReload(CurrentSlot);
	}
}

// SlotIndex must be valid, and callers check first that there is reserve to load. For a shotgun
// the time covers one shell only, and an empty one pays for both parts: with ReloadPartial 0.6 and
// ReloadEmpty 0.9 the first shell takes 1.5 s and later ones 0.6 s.
void FQIRNArsenal::StartReload(int32 SlotIndex)
{
	const FQIRNWeaponSlot& Slot = Slots[SlotIndex];
	bShellReload = Slot.Gun.Class == TEXT("shotgun");
	const bool bEmpty = Slot.Ammo <= 0;
	float Duration;
	if (bShellReload)
	{
		Duration = Slot.Gun.ReloadPartial + (bEmpty ? Slot.Gun.ReloadEmpty : 0.0f);
	}
	else
	{
		Duration = bEmpty ? Slot.Gun.ReloadEmpty : Slot.Gun.ReloadPartial;
	}
	ReloadDuration = Duration;
	ReloadTimer = Duration;
	// A press still buffered from before could otherwise break off a shell reload as soon as it
	// began.
	TriggerBuffer = 0.0f;
	if (Owner)
	{
		FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
		Poses.ReloadTime = Duration;
		Poses.ReloadDuration = FMath::Max(Duration, MinPoseTime);
	}
	PlaySound2D(TEXT("SFX_Reload"), 0.55f);
}

// Runs when ReloadTimer has run out. A magazine is filled in one step, as far as the reserve goes:
// with Mag 30, Ammo 12 and Reserve 10, ten rounds move and leave 22 and 0.
void FQIRNArsenal::CompleteReloadStep(int32 SlotIndex)
{
	FQIRNWeaponSlot& Slot = Slots[SlotIndex];
	if (!bShellReload)
	{
		const int32 Loaded = FMath::Max(FMath::Min(Slot.Gun.Mag - Slot.Ammo, Slot.Reserve), 0);
		Slot.Ammo += Loaded;
		Slot.Reserve -= Loaded;
		return;
	}
	if (Slot.Reserve > 0)
	{
		++Slot.Ammo;
		--Slot.Reserve;
		PlaySound2D(TEXT("SFX_Shell"), 0.5f);
	}
	if (Slot.Ammo < Slot.Gun.Mag && Slot.Reserve > 0)
	{
		// Setting the timer again makes Tick come back here for the next shell. A gun with 2 of 8
		// loaded and 3 in reserve takes three steps and ends with 5.
		ReloadTimer = Slot.Gun.ReloadPartial;
		ReloadDuration = Slot.Gun.ReloadPartial;
		if (Owner)
		{
			FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
			Poses.ReloadTime = FMath::Max(Slot.Gun.ReloadPartial, MinShellPoseTime);
			Poses.ReloadDuration = Poses.ReloadTime;
		}
	}
	else if (Owner)
	{
		// The pump after the last shell is a pose only; CycleTimer is left alone, so it does not
		// hold up the next shot.
		FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
		Poses.CycleTime = PumpPoseTime;
		Poses.CycleDuration = PumpPoseTime;
	}
}

void FQIRNArsenal::RefillAmmo(bool bFull)
{
	for (FQIRNWeaponSlot& Slot : Slots)
	{
		// A partial refill adds one magazine up to the gun's full reserve: 80 plus 30 with a limit
		// of 90 gives 90. Loaded rounds are not touched.
		Slot.Reserve = bFull ? Slot.Gun.Reserve : FMath::Min(Slot.Reserve + Slot.Gun.Mag, Slot.Gun.Reserve);
	}
	if (!Loadout.Lethal.IsEmpty())
	{
		LethalCount = FMath::Max(LethalCount, 1);
	}
	PlaySound2D(TEXT("SFX_Pickup"), 0.5f);
}

// True only when a new gun comes into the hands. False covers both an unknown gun and one already
// carried, which is refilled instead.
bool FQIRNArsenal::PickUpWeapon(const FString& GunId)
{
	const FString Id = QIRNRules::ResolveGunId(GunId, GetRules());
	if (Id.IsEmpty())
	{
		return false;
	}
	for (FQIRNWeaponSlot& Slot : Slots)
	{
		if (Slot.Id == Id)
		{
			Slot.Ammo = Slot.Gun.Mag;
			Slot.Reserve = Slot.Gun.Reserve;
			return false;
		}
	}
	FQIRNWeaponSlot Slot = MakeSlot(Id, TArray<FString>());
	int32 Index;
	if (Slots.Num() >= 2)
	{
		// With both slots taken, a pistol replaces the second gun and anything else the first,
		// whichever is in hand.
		Index = Slot.Gun.Class == TEXT("pistol") ? 1 : 0;
		Slots[Index] = MoveTemp(Slot);
	}
	else
	{
		Index = Slots.Add(MoveTemp(Slot));
	}
	// No slot counts as current, so SelectSlot runs a full swap even when the new gun took the
	// place of the one in hand.
	CurrentSlot = -1;
	SelectSlot(Index);
	return true;
}

void FQIRNArsenal::Tick(float DeltaSeconds, bool bFireHeld, bool bFirePressed, float AimAmount, bool bMoving, bool bSprinting, bool bCrouched, bool bAirborne)
{
	ReadyTimer -= DeltaSeconds;
	RecentFireTimer -= DeltaSeconds;
	// FireShot renews this timer, so the count of consecutive shots falls back to zero only after
	// a pause in firing.
	if (RecentFireTimer <= 0.0f)
	{
		ConsecutiveShots = 0;
	}
	MeleeTimer = FMath::Max(MeleeTimer - DeltaSeconds, 0.0f);
	ThrowTimer = FMath::Max(ThrowTimer - DeltaSeconds, 0.0f);

	const int32 Index = CurrentSlot;
	const bool bHasSlot = Slots.IsValidIndex(Index);
	if (bSprinting)
	{
		// Held at its full value during the sprint, so the wait before firing starts when the
		// sprint ends.
		SprintOutTimer = bHasSlot ? Slots[Index].Gun.SprintOut : NoGunSprintOut;
	}
	else
	{
		SprintOutTimer = FMath::Max(SprintOutTimer - DeltaSeconds, 0.0f);
	}

	if (bHasSlot)
	{
		if (CycleTimer > 0.0f)
		{
			CycleTimer -= DeltaSeconds;
		}
		if (ReloadTimer > 0.0f)
		{
			ReloadTimer -= DeltaSeconds;
			if (ReloadTimer <= 0.0f)
			{
				CompleteReloadStep(Index);
			}
		}

		const FQIRNGun& Gun = Slots[Index].Gun;
		const float Hip = Gun.SpreadHip * (bMoving ? 1.5f : 1.0f) * (bCrouched ? 0.8f : 1.0f) * (bAirborne ? 2.2f : 1.0f);
		const float Aimed = Gun.SpreadAds * (bMoving ? (Gun.Class == TEXT("sniper") ? 30.0f : 1.5f) : 1.0f);
		// Blends from hip to aimed spread and adds bloom for sustained fire, capped at 0.03.
		// Standing, with SpreadHip 0.05, SpreadAds 0.01, AimAmount 0.5 and 4 shots, this is 0.03 +
		// 0.012 = 0.042.
		Spread = Hip + (Aimed - Hip) * AimAmount + FMath::Min(0.06f * static_cast<float>(ConsecutiveShots) * Gun.SpreadHip, 0.03f);
	}

	bool bWantsShot = false;
	if (bFirePressed)
	{
		TriggerBuffer = TriggerBufferTime;
		bWantsShot = true;
	}
	else
	{
		TriggerBuffer = FMath::Max(TriggerBuffer - DeltaSeconds, 0.0f);
		// A press counts for another 0.15 s, so a click just before the gun is ready still fires.
		// Holding the trigger repeats for automatic guns only.
		bWantsShot = TriggerBuffer > 0.0f || (bFireHeld && bHasSlot && Slots[Index].Gun.Fire == TEXT("auto"));
	}

	// At most one shot a frame, whatever the gun's rate.
	if (bWantsShot && bHasSlot)
	{
		const bool bReady = ReadyTimer <= 0.0f && CycleTimer <= 0.0f && MeleeTimer <= 0.0f && ThrowTimer <= 0.0f && SprintOutTimer <= 0.0f &&
			!bCooking && !bSprinting;
		// A magazine reload blocks fire to its end, while a shell reload can be broken off once a
		// shell is loaded.
		const bool bBlocked = ReloadTimer > 0.0f && !(bShellReload && Slots[Index].Ammo > 0);
		if (bReady && !bBlocked)
		{
			TriggerBuffer = 0.0f;
			if (Slots[Index].Ammo > 0)
			{
				if (ReloadTimer > 0.0f)
				{
					ReloadTimer = 0.0f;
					if (Owner)
					{
						Owner->GetViewmodelPoses().ReloadTime = 0.0f;
					}
				}
				// A copy, because FireShot and the lines after it still use the gun after hooks
				// that may have replaced the slot.
				const FQIRNGun Gun = Slots[Index].Gun;
				FireShot(Gun, AimAmount, bCrouched);
				// The hooks of the shot may have changed the guns.
				if (Slots.IsValidIndex(Index))
				{
					FQIRNWeaponSlot& Slot = Slots[Index];
					--Slot.Ammo;
					ReadyTimer = Gun.ShotInterval;
					const bool bBolt = Gun.Fire == TEXT("bolt");
					if (bBolt || Gun.Fire == TEXT("pump"))
					{
						// Shorter than the shot interval, so the action has closed before the gun
						// is ready: an interval of 1.0 s gives 0.85 s.
						CycleTimer = CycleFraction * Gun.ShotInterval;
						if (Owner)
						{
							FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
							Poses.CycleTime = CycleTimer;
							Poses.CycleDuration = FMath::Max(CycleTimer, MinPoseTime);
						}
						PlaySound2D(bBolt ? TEXT("SFX_Bolt") : TEXT("SFX_Pump"), 0.5f);
					}
					if (Slot.Ammo <= 0 && Slot.Reserve > 0)
					{
						// Reloads by itself after a moment; another trigger pull once the gun is
						// ready can start the reload sooner.
						AutoReloadTimer = AutoReloadDelay;
					}
				}
			}
			else if (Slots[Index].Reserve > 0)
			{
				StartReload(Index);
			}
			else if (bFirePressed)
			{
				PlaySound2D(TEXT("SFX_DryFire"), 0.7f);
			}
		}
	}

	if (AutoReloadTimer >= 0.0f)
	{
		AutoReloadTimer -= DeltaSeconds;
		if (AutoReloadTimer < 0.0f)
		{
			AutoReloadTimer = -1.0f;
			// Checked afresh on the gun now in hand, because a reload, refill or swap may have
			// come during the delay.
			if (Slots.IsValidIndex(CurrentSlot) && ReloadTimer <= 0.0f && Slots[CurrentSlot].Ammo <= 0 && Slots[CurrentSlot].Reserve > 0)
			{
				StartReload(CurrentSlot);
			}
		}
	}

	TickCooking(DeltaSeconds);
	TickMeleeHit(DeltaSeconds);
	TickProjectiles(DeltaSeconds);
}

void FQIRNArsenal::ClearProjectiles()
{
	for (const FQIRNProjectile& Projectile : Projectiles)
	{
		if (AQIRNFxActor* Body = Projectile.Body.Get())
		{
			Body->Destroy();
		}
	}
	Projectiles.Reset();
}

TArray<FQIRNAimTarget> FQIRNArsenal::GetTargets() const
{
	return Targets ? Targets() : TArray<FQIRNAimTarget>();
}

float FQIRNArsenal::NextRandom()
{
	// 24 bits of a 32-bit draw, so that every float from 0 to 1 in steps of 2^-24 can come.
	return static_cast<float>(Random() >> 8) / 16777215.0f;
}

void FQIRNArsenal::PlaySound2D(const TCHAR* Name, float Volume) const
{
	UQIRNAudio* Audio = Owner ? UQIRNAudio::Get(Owner->GetArsenalActor()) : nullptr;
	if (Audio)
	{
		Audio->PlaySound2D(Name, Volume, 1.0f);
	}
}

void FQIRNArsenal::PlaySoundAt(const TCHAR* Name, const FVector& Location, float Volume, bool bFar) const
{
	UQIRNAudio* Audio = Owner ? UQIRNAudio::Get(Owner->GetArsenalActor()) : nullptr;
	if (Audio)
	{
		Audio->PlaySoundAtLocation(Name, Location, Volume, bFar, 1.0f);
	}
}

UWorld* FQIRNArsenal::GetWorld() const
{
	const AActor* Actor = Owner ? Owner->GetArsenalActor() : nullptr;
	return Actor ? Actor->GetWorld() : nullptr;
}

const FQIRNRulesData& FQIRNArsenal::GetRules() const
{
	return Rules ? *Rules : FQIRNRulesData::Get();
}

void FQIRNArsenal::ShowWeapon() const
{
	if (Owner && Slots.IsValidIndex(CurrentSlot))
	{
		Owner->SetViewmodelWeapon(Slots[CurrentSlot].Id);
	}
}
