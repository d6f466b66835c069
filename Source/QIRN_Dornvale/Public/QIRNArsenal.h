#pragma once

#include "CoreMinimal.h"
#include "QIRNAimTarget.h"
#include "QIRNGun.h"
#include "QIRNLoadout.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <random>

class AActor;
class AQIRNFxActor;
class IQIRNArsenalOwner;
class UWorld;
struct FHitResult;

// One carried gun.
struct FQIRNWeaponSlot
{
	// The gun's id as resolved.
	FString Id;
	// Resolved with the slot's attachments and the class's perks.
	FQIRNGun Gun;
	int32 Ammo = 0;
	int32 Reserve = 0;
};

// One flying grenade or launcher projectile, own or another player's. Centimetres and cm/s.
struct FQIRNProjectile
{
	// The visible body; the projectile flies and goes off without one.
	TWeakObjectPtr<AQIRNFxActor> Body;
	FVector Position = FVector::ZeroVector;
	// Where it was launched, for the arming distance.
	FVector Origin = FVector::ZeroVector;
	FVector Velocity = FVector::ZeroVector;
	// Fuse time used so far, starting at the time already cooked.
	float Elapsed = 0.0f;
	// Thrown or fired by this player.
	bool bLocal = false;
	int32 Bounces = 0;
	// "frag", "stun" or "gl"; others' projectiles carry the kind their message names.
	FString Kind;
	// The thrower's room id for others' projectiles, -1 for own ones.
	int32 OwnerId = -1;
	// Own ones numbered here; others' as their message says, -1 when it gives none.
	int32 Pid = -1;
};

// The local soldier's weapon set: the carried guns with their ammunition, the grenades, the knife,
// and the timers deciding when the next action may happen (seconds, counting down by the frame
// time and tested against 0). Everything others must learn leaves through the hooks; each is
// optional and the weapon set goes on the same way without it. Game thread only.
struct FQIRNArsenal
{
	// The hittable targets, asked for whenever a shot, blast, flash, knife or proximity test needs them.
	TFunction<TArray<FQIRNAimTarget>()> Targets;
	// Once per hitscan shot: gun id, the first-person muzzle, the aim before spread, quiet.
	TFunction<void(const FString&, const FVector&, const FVector&, bool)> Fire;
	// Once per target struck: target, damage, headshot, weapon, point, splash, extra.
	TFunction<void(const FQIRNAimTarget&, float, bool, const FString&, const FVector&, bool, const FString&)> Hit;
	// An own grenade thrown or launcher projectile fired: origin, velocity, kind, cook time, id.
	TFunction<void(const FVector&, const FVector&, const FString&, float, int32)> Nade;
	// An own projectile went off: position, kind, id.
	TFunction<void(const FVector&, const FString&, int32)> Boom;
	// A lethal's pin was pulled.
	TFunction<void()> Cook;
	// An own flash went off: the ids of the players it caught, the projectile id.
	TFunction<void(const TArray<int32>&, int32)> Stun;
	// An own blast reached this soldier: damage, kind.
	TFunction<void(float, const FString&)> SelfSplash;
	// A class was equipped or a gun selected: the gun id.
	TFunction<void(const FString&)> WeaponChanged;

	TArray<FQIRNWeaponSlot> Slots;
	// The gun in hand; out of range means none.
	int32 CurrentSlot = 0;
	FQIRNLoadout Loadout;
	// Swap time after a switch, shot interval after a shot.
	float ReadyTimer = 0.0f;
	// The running reload, or the current shell of a shell reload.
	float ReloadTimer = 0.0f;
	float ReloadDuration = 0.0f;
	bool bShellReload = false;
	// Bolt or pump action after a shot.
	float CycleTimer = 0.0f;
	// Shots less than 0.35 s apart, for recoil and spread growth.
	int32 ConsecutiveShots = 0;
	float RecentFireTimer = 0.0f;
	float SprintOutTimer = 0.0f;
	float MeleeTimer = 0.0f;
	float ThrowTimer = 0.0f;
	bool bCooking = false;
	float CookTime = 0.0f;
	int32 LethalCount = 0;
	int32 TacticalCount = 0;
	TArray<FQIRNProjectile> Projectiles;
	// The last id given to an own projectile.
	int32 NextPid = 0;
	// The spread of the gun in hand (tangent of the cone), recomputed each frame.
	float Spread = 0.0f;
	// This player's room id.
	int32 OwnerId = -1;
	// The carrying soldier; without it shots, throws and the knife do nothing and sounds, effects
	// and poses are skipped.
	IQIRNArsenalOwner* Owner = nullptr;
	// A trigger press is remembered this long.
	float TriggerBuffer = 0.0f;
	// -1 idle; counts down after a shot emptied the magazine.
	float AutoReloadTimer = -1.0f;
	// -1 idle; counts down from a knife swing with a target to its hit.
	float MeleeHitTimer = -1.0f;
	FQIRNAimTarget MeleeTarget;
	FVector MeleeDirection = FVector(1, 0, 0);
	// The rules the weapon set reads; null for the process's.
	const FQIRNRulesData* Rules = nullptr;
	// The random numbers of recoil and pellet spread; seed it for a repeatable sequence.
	std::mt19937 Random;

	// Equips a class: its guns (the "sidearm" when it names none the rules know), grenade counts and
	// a fresh gun in hand, ready at once or, with the swap lock, after 0.2 s.
	void ApplyLoadout(const FQIRNLoadout& InLoadout, bool bSwapLock);
	// Takes the gun in the slot into hand; re-selecting the gun in hand restarts the swap only while
	// a swap or reload runs, or when it is the only gun.
	void SelectSlot(int32 Index);
	void CycleWeapon();
	void TryReload();
	// Every reserve back to full, or raised by one magazine; at least one lethal when the class has one.
	void RefillAmmo(bool bFull);
	// True when the gun was taken into a slot; a gun already carried is refilled instead.
	bool PickUpWeapon(const FString& GunId);
	// One frame: timers, reloads, spread, the trigger and at most one shot, auto-reload, then the
	// cooking lethal, the knife hit and the projectiles.
	void Tick(float DeltaSeconds, bool bFireHeld, bool bFirePressed, float AimAmount, bool bMoving, bool bSprinting, bool bCrouched, bool bAirborne);
	// Destroys every projectile's body and forgets them.
	void ClearProjectiles();

	// One shot of Gun: muzzle flash, kick, recoil, sound, then a projectile or hitscan pellets.
	void FireShot(const FQIRNGun& Gun, float AimAmount, bool bCrouched);
	// The world, then every target but a remote player with SkipId, within RangeMetres; the nearest
	// strike wins and the world wins ties. True when anything was struck.
	bool TraceShot(const FVector& Start, const FVector& Direction, float RangeMetres, FQIRNShotHit& OutHit, int32 SkipId) const;
	// The target's head sphere and body capsule; only points ahead of Start count.
	static bool IntersectTarget(const FVector& Start, const FVector& Direction, const FQIRNAimTarget& Target, FQIRNShotHit& OutHit);
	// One visibility trace of the owner's world along Direction for Length cm, ignoring the owner.
	bool TraceWorld(const FVector& Start, const FVector& Direction, float Length, FHitResult& OutHit) const;
	// Nothing of the world lies between the two points.
	bool HasClearLine(const FVector& From, const FVector& To) const;

	// The lethal key pressed: the pin of a frag is pulled and it starts cooking.
	void PullPin();
	// Throws a cooking frag.
	void ReleaseGrenade();
	void ThrowTactical();
	// Appends a projectile; answers its id (-1 for others' ones).
	int32 SpawnProjectile(const FVector& Origin, const FVector& Velocity, bool bOwn, const FString& Kind, float Elapsed, int32 InOwnerId);
	void TickProjectiles(float DeltaSeconds);
	// Another player's projectile went off: by id, or with id -1 the nearest of that kind.
	void DetonateFromServer(int32 ThrowerId, const FString& Kind, const FVector& Point, int32 Pid);
	// A knife swing, choosing its target and lunging towards it.
	void Melee();

private:
	FQIRNWeaponSlot MakeSlot(const FString& GunId, const TArray<FString>& Attachments) const;
	void StartReload(int32 SlotIndex);
	void CompleteReloadStep(int32 SlotIndex);
	void Throw(const FString& Kind, float CookSeconds, bool bDrop);
	void Detonate(const FQIRNProjectile& Projectile);
	void TickCooking(float DeltaSeconds);
	void TickMeleeHit(float DeltaSeconds);
	TArray<FQIRNAimTarget> GetTargets() const;
	// A draw from 0 to 1, both ends included.
	float NextRandom();
	void PlaySound2D(const TCHAR* Name, float Volume) const;
	void PlaySoundAt(const TCHAR* Name, const FVector& Location, float Volume, bool bFar) const;
	void ShowWeapon() const;
	UWorld* GetWorld() const;
	const FQIRNRulesData& GetRules() const;
};
