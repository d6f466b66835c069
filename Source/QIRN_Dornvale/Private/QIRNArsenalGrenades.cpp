/*
 * Cooks and throws grenades, flies them and the launcher's rounds, and lands melee strikes. A
 * throw spends ammunition and adds a projectile to a shared list; each tick moves the list's
 * entries, and a finished entry is removed before its blast is worked out. Projectiles marked
 * local report damage and stuns through the hooks, while the others end in sound and visual
 * effects. A blast reported by the server is matched to a non-local entry and goes through the
 * same detonation code. A melee swing picks its target at once but strikes a moment later, from
 * its own timer.
 */
#include "QIRNArsenal.h"

#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "QIRNArsenalOwner.h"
#include "QIRNFxActor.h"
#include "QIRNJson.h"
#include "QIRNRules.h"

namespace
{
	constexpr float Gravity = 980.0f;
	// Used twice per step: the trace looks this far beyond the move, and a hit leaves the
	// projectile this far off the surface, so the next trace does not start inside it.
	constexpr float TraceMargin = 5.0f;
	// A factor of 1 would only cancel the speed into the surface and 2 would mirror it, so 1.6
	// sends 60 percent of it back before BounceKeep scales the whole velocity.
	constexpr float BounceReflect = 1.6f;
	constexpr float BounceKeep = 0.5f;
	constexpr float LoudBounceSpeed = 150.0f;
	constexpr float ProximityRange = 70.0f;
	constexpr float SelfSplashFactor = 0.6f;
	constexpr float SelfSplashHeight = 90.0f;
	constexpr float FlashHeight = 140.0f;
	constexpr float ThrowTime = 0.6f;
	constexpr float MeleeHitDelay = 0.12f;
	// Compared with the dot product of two unit vectors, so it is a cosine: a target may lie up to
	// about 35 degrees off the aim.
	constexpr float MeleeCone = 0.82f;
	constexpr int32 PidWrap = 1000000;

	float GetRulesNumber(const TSharedPtr<FJsonObject>& Object, const TCHAR* Key, double Default)
	{
		return static_cast<float>(QIRNJson::GetNumber(Object, Key, Default));
	}

	TSharedPtr<FJsonObject> Frag(const FQIRNRulesData& Rules) { return QIRNRules::GetEntry(TEXT("lethals"), TEXT("frag"), Rules); }
	TSharedPtr<FJsonObject> Flash(const FQIRNRulesData& Rules) { return QIRNRules::GetEntry(TEXT("tacticals"), TEXT("stun"), Rules); }

	float GetFragFuse(const FQIRNRulesData& Rules) { return GetRulesNumber(Frag(Rules), TEXT("fuse"), 3.5); }

	// The blast's damage at Distance from its centre: linear from the centre to the edge, 0 at
	// and beyond the edge (and for a blast without a radius).
	float BlastDamage(float Distance, float Radius, float Damage, float MinDamage)
	{
		if (Radius <= 0.0f || Distance >= Radius)
		{
			return 0.0f;
		}
		const float F = Distance / Radius;
		// With damage 150, minimum 15 and radius 500, a distance of 100 gives F = 0.2 and 0.8 *
		// 150 + 0.2 * 15 = 123.
		return static_cast<float>(FMath::RoundToInt((1.0f - F) * Damage + F * MinDamage));
	}
}

// Starts cooking without spending the grenade; Throw takes it from the count. A pin cannot be
// pulled while another grenade cooks or while a throw or melee swing is still running.
void FQIRNArsenal::PullPin()
{
	if (LethalCount <= 0 || bCooking || ThrowTimer > 0.0f || MeleeTimer > 0.0f)
	{
		return;
	}
	bCooking = true;
	CookTime = 0.0f;
	PlaySound2D(TEXT("SFX_GrenadePin"), 0.6f);
	if (Cook)
	{
		Cook();
	}
}

// Throws with the time cooked so far. Throw clears bCooking, so a release that comes after the
// fuse has already run out in the hand does nothing.
void FQIRNArsenal::ReleaseGrenade()
{
	if (bCooking)
	{
		Throw(TEXT("frag"), CookTime, false);
	}
}

void FQIRNArsenal::ThrowTactical()
{
	if (TacticalCount > 0 && !bCooking && ThrowTimer <= 0.0f)
	{
		Throw(TEXT("stun"), 0.0f, false);
	}
}

void FQIRNArsenal::TickCooking(float DeltaSeconds)
{
	if (!bCooking)
	{
		return;
	}
	CookTime += DeltaSeconds;
	const float Fuse = GetFragFuse(GetRules());
	if (CookTime >= Fuse)
	{
		// The grenade is dropped with its whole fuse used up, so the next projectile tick with a
		// positive delta takes Elapsed past the fuse and sets it off near the player.
		Throw(TEXT("frag"), Fuse, true);
	}
}

// Shared end of a cooked frag, a fuse that ran out and a tactical. Callers check the counts first,
// because the decrement here has no lower limit of its own.
void FQIRNArsenal::Throw(const FString& Kind, float CookSeconds, bool bDrop)
{
	if (!Owner)
	{
		return;
	}
	float Speed;
	if (Kind == TEXT("frag"))
	{
		Speed = GetRulesNumber(Frag(GetRules()), TEXT("speed"), 16.0);
		--LethalCount;
	}
	else
	{
		Speed = GetRulesNumber(Flash(GetRules()), TEXT("speed"), 16.0);
		--TacticalCount;
	}
	bCooking = false;
	// While this timer is above zero, PullPin, ThrowTactical and Melee refuse to start.
	ThrowTimer = ThrowTime;
	FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
	Poses.ThrowTime = ThrowTime;
	Poses.InspectTime = 0.0f;
	PlaySound2D(TEXT("SFX_Throw"), 0.6f);

	const FVector Aim = Owner->GetAimDirection();
	const FVector Start = Owner->GetEyeLocation() + Aim * 40.0f - FVector(0, 0, 10);
	// The rules give metres per second, hence the factor 100: a speed of 16 becomes 1600 along the
	// aim, plus 300 upwards for an arc. A dropped grenade starts at rest and gravity does the
	// remainder.
	const FVector Velocity = bDrop ? FVector::ZeroVector : Aim * (Speed * 100.0f) + FVector(0, 0, 300);
	// Nade gets the id assigned here, and Boom and Stun later pass the same one, so the throw and
	// its outcome can be paired.
	const int32 Pid = SpawnProjectile(Start, Velocity, true, Kind, CookSeconds, -1);
	if (Nade)
	{
		Nade(Start, Velocity, Kind, CookSeconds, Pid);
	}
}

int32 FQIRNArsenal::SpawnProjectile(const FVector& Origin, const FVector& Velocity, bool bOwn, const FString& Kind, float Elapsed, int32 InOwnerId)
{
	FQIRNProjectile Projectile;
	if (bOwn)
	{
		// Ids wrap below PidWrap, so 999999 is followed by 0. They stay non-negative, which
		// matters because DetonateFromServer reads a negative id as no id.
		NextPid = (NextPid + 1) % PidWrap;
		Projectile.Pid = NextPid;
	}
	Projectile.Position = Origin;
	Projectile.Origin = Origin;
	Projectile.Velocity = Velocity;
	Projectile.Elapsed = Elapsed;
	Projectile.bLocal = bOwn;
	Projectile.Kind = Kind;
	Projectile.OwnerId = InOwnerId;
	Projectile.Body = AQIRNFxActor::SpawnGrenadeBody(GetWorld(), Kind, Origin);
	Projectiles.Add(MoveTemp(Projectile));
	return Projectiles.Last().Pid;
}

// Advances each projectile by one step: fuse, gravity, trace and bounce, proximity, then the
// visible body, and last the detonation. The body is moved before that, so a projectile that goes
// off has its final position.
void FQIRNArsenal::TickProjectiles(float DeltaSeconds)
{
	if (Projectiles.IsEmpty())
	{
		return;
	}
	const FQIRNGun Launcher = QIRNRules::ResolveGun(TEXT("launcher"), TArray<FString>(), TArray<FString>(), GetRules());
	const float FragFuse = GetFragFuse(GetRules());
	const float FlashFuse = GetRulesNumber(Flash(GetRules()), TEXT("fuse"), 1.5);
	const float ArmDistance = Launcher.Arm * 100.0f;

	// Runs backwards so that removing an entry shifts only entries already handled, and one
	// appended during the pass waits for the next tick.
	for (int32 Index = Projectiles.Num() - 1; Index >= 0; --Index)
	{
		// Detonations call hooks, which may change the list: look the projectile up by index each time.
		if (!Projectiles.IsValidIndex(Index))
		{
			continue;
		}
		FQIRNProjectile& Projectile = Projectiles[Index];
		const bool bLauncher = Projectile.Kind == TEXT("gl");
		// Any kind other than frag and stun falls through to the launcher's fuse.
		const float Fuse = Projectile.Kind == TEXT("frag") ? FragFuse : (Projectile.Kind == TEXT("stun") ? FlashFuse : Launcher.Fuse);
		Projectile.Elapsed += DeltaSeconds;
		bool bGoesOff = Projectile.Elapsed > Fuse;

		Projectile.Velocity.Z -= Gravity * DeltaSeconds;
		const FVector Step = Projectile.Velocity * DeltaSeconds;
		const double StepLength = Step.Size();
		FHitResult WorldHit;
		// The length test guards the division for a projectile that does not move. The margin
		// makes a surface just beyond this step count as hit now.
		if (StepLength > 0.0 && TraceWorld(Projectile.Position, Step / StepLength, static_cast<float>(StepLength + TraceMargin), WorldHit))
		{
			const FVector Normal = WorldHit.ImpactNormal;
			Projectile.Position = WorldHit.Location + Normal * TraceMargin;
			// A launcher round explodes on contact only once it is farther than the arming
			// distance from its origin in a straight line; nearer than that it bounces like a
			// grenade.
			if (bLauncher && FVector::Dist(Projectile.Position, Projectile.Origin) > ArmDistance)
			{
				bGoesOff = true;
			}
			const FVector V = Projectile.Velocity;
			// Falling at 1000 onto a flat floor, the vertical part becomes -1000 + 1600 = 600 and
			// is halved to 300 upwards; speed along the floor is just halved.
			Projectile.Velocity = (V - BounceReflect * FVector::DotProduct(V, Normal) * Normal) * BounceKeep;
			++Projectile.Bounces;
			// Slow contacts stay silent, or a grenade settling on the ground would play a sound on
			// each small bounce.
			if (Projectile.Velocity.Size() > LoudBounceSpeed)
			{
				PlaySoundAt(TEXT("SFX_Impact"), Projectile.Position, 0.3f, false);
			}
		}
		else
		{
			Projectile.Position += Step;
		}

		if (bLauncher && Targets && FVector::Dist(Projectile.Position, Projectile.Origin) > ArmDistance)
		{
			const FVector Position = Projectile.Position;
			for (const FQIRNAimTarget& Target : GetTargets())
			{
				// A target of kind 0 with this arsenal's own id is passed over, so the player does
				// not set off a round by standing near it.
				if (Target.Kind == 0 && Target.Id == OwnerId)
				{
					continue;
				}
				if (FVector::Dist(Position, Target.Position + FVector(0, 0, Target.Height * 0.5f)) < ProximityRange)
				{
					bGoesOff = true;
					break;
				}
			}
		}
		if (!Projectiles.IsValidIndex(Index))
		{
			continue;
		}

		// The index is checked again and a fresh reference taken, because the earlier one would
		// dangle if the list had changed while the targets were fetched.
		FQIRNProjectile& Moved = Projectiles[Index];
		if (AQIRNFxActor* Body = Moved.Body.Get())
		{
			Body->SetActorLocation(Moved.Position);
		}
		if (bGoesOff)
		{
			// Copied and removed before Detonate, so hooks that change the list cannot invalidate
			// the data or find this projectile a second time.
			const FQIRNProjectile Gone = Moved;
			Projectiles.RemoveAt(Index);
			if (AQIRNFxActor* Body = Gone.Body.Get())
			{
				Body->Destroy();
			}
			Detonate(Gone);
		}
	}
}

// Plays the effects for any projectile, then stops unless it is local, so damage and stuns are
// reported by the thrower's side alone. Boom is called before the hits or the stun it causes.
void FQIRNArsenal::Detonate(const FQIRNProjectile& Projectile)
{
	const FVector Point = Projectile.Position;
	UWorld* World = GetWorld();
	if (Projectile.Kind == TEXT("stun"))
	{
		AQIRNFxActor::SpawnStunFlash(World, Point);
		PlaySoundAt(TEXT("SFX_Stun"), Point, 1.0f, true);
		if (!Projectile.bLocal)
		{
			return;
		}
		if (Boom)
		{
			Boom(Point, Projectile.Kind, Projectile.Pid);
		}
		const float Radius = GetRulesNumber(Flash(GetRules()), TEXT("radius"), 7.0) * 100.0f;
		TArray<int32> Caught;
		for (const FQIRNAimTarget& Target : GetTargets())
		{
			const FVector Eyes = Target.Position + FVector(0, 0, FlashHeight);
			// Only targets of kind 0 can be stunned, and a wall between the flash and the point at
			// eye height shelters them.
			if (Target.Kind == 0 && FVector::Dist(Point, Eyes) < Radius && HasClearLine(Point, Eyes))
			{
				Caught.Add(Target.Id);
			}
		}
		if (Stun)
		{
			// Called even when no one was caught, with an empty list.
			Stun(Caught, Projectile.Pid);
		}
		return;
	}

	float Damage;
	float Radius;
	float MinDamage;
	const bool bFrag = Projectile.Kind == TEXT("frag");
	if (bFrag)
	{
		const TSharedPtr<FJsonObject> Numbers = Frag(GetRules());
		Damage = GetRulesNumber(Numbers, TEXT("damage"), 150.0);
		Radius = GetRulesNumber(Numbers, TEXT("radius"), 5.0) * 100.0f;
		MinDamage = GetRulesNumber(Numbers, TEXT("minDamage"), 15.0);
	}
	else
	{
		const FQIRNGun Launcher = QIRNRules::ResolveGun(TEXT("launcher"), TArray<FString>(), TArray<FString>(), GetRules());
		Damage = Launcher.DamageNear;
		Radius = Launcher.Radius * 100.0f;
		MinDamage = Launcher.MinDamage;
	}
	AQIRNFxActor::SpawnExplosion(World, Point, 1.0f);
	PlaySoundAt(TEXT("SFX_Explosion"), Point, 1.0f, true);
	AQIRNFxActor::ShakeNear(World, Point, 1.0f);
	if (!Projectile.bLocal)
	{
		return;
	}
	if (Boom)
	{
		Boom(Point, Projectile.Kind, Projectile.Pid);
	}
	// A blast without a radius reaches no one.
	if (Radius <= 0.0f)
	{
		return;
	}
	const FString Weapon = bFrag ? TEXT("frag") : TEXT("launcher");
	for (const FQIRNAimTarget& Target : GetTargets())
	{
		const FVector Centre = Target.Position + FVector(0, 0, Target.Height * 0.5f);
		const float Distance = static_cast<float>(FVector::Dist(Point, Centre));
		// Distance and line of sight both go to the middle of the target's height, so cover that
		// hides the middle blocks the whole blast.
		if (Distance <= Radius && HasClearLine(Point, Centre) && Hit)
		{
			Hit(Target, BlastDamage(Distance, Radius, Damage, MinDamage), false, Weapon, Centre, true, Projectile.Kind);
		}
	}
	// The player's own share goes through a separate hook, measured to a point 90 above the feet.
	// A blast value of 123 there becomes 73.8, which is not rounded again.
	if (Owner && SelfSplash)
	{
		const FVector Centre = Owner->GetFootLocation() + FVector(0, 0, SelfSplashHeight);
		const float Distance = static_cast<float>(FVector::Dist(Point, Centre));
		if (Distance < Radius && HasClearLine(Point, Centre))
		{
			SelfSplash(BlastDamage(Distance, Radius, Damage, MinDamage) * SelfSplashFactor, Projectile.Kind);
		}
	}
}

// Ends another player's projectile where the server says it went off. A non-negative id must match
// exactly along with the thrower; without one, the thrower's nearest projectile of the same kind
// is taken. If nothing matches, no effect is played.
void FQIRNArsenal::DetonateFromServer(int32 ThrowerId, const FString& Kind, const FVector& Point, int32 Pid)
{
	int32 Found = INDEX_NONE;
	if (Pid >= 0)
	{
		Found = Projectiles.IndexOfByPredicate([&](const FQIRNProjectile& P) { return !P.bLocal && P.OwnerId == ThrowerId && P.Pid == Pid; });
	}
	else
	{
		double Nearest = 0.0;
		for (int32 Index = 0; Index < Projectiles.Num(); ++Index)
		{
			const FQIRNProjectile& P = Projectiles[Index];
			if (P.bLocal || P.OwnerId != ThrowerId || P.Kind != Kind)
			{
				continue;
			}
			const double Distance = FVector::Dist(P.Position, Point);
			if (Found == INDEX_NONE || Distance < Nearest)
			{
				Found = Index;
				Nearest = Distance;
			}
		}
	}
	if (Found == INDEX_NONE)
	{
		return;
	}
	FQIRNProjectile Gone = Projectiles[Found];
	Projectiles.RemoveAt(Found);
	if (AQIRNFxActor* Body = Gone.Body.Get())
	{
		Body->Destroy();
	}
	// The local flight may have drifted from the server's, so the copy is moved to the reported
	// point before the effects are placed.
	Gone.Position = Point;
	Detonate(Gone);
}

// Starts a swing whether or not anyone is in reach, cancelling a reload in both the timer and the
// pose. A target found now is stored and struck by TickMeleeHit.
void FQIRNArsenal::Melee()
{
	if (MeleeTimer > 0.0f || ThrowTimer > 0.0f || !Owner)
	{
		return;
	}
	const TSharedPtr<FJsonObject> Numbers = QIRNRules::GetSection(TEXT("melee"), GetRules());
	const float Time = GetRulesNumber(Numbers, TEXT("time"), 0.55);
	const float Range = GetRulesNumber(Numbers, TEXT("range"), 2.1) * 100.0f;
	const float Lunge = GetRulesNumber(Numbers, TEXT("lunge"), 3.2) * 100.0f;

	ReloadTimer = 0.0f;
	MeleeTimer = Time;
	FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
	Poses.ReloadTime = 0.0f;
	Poses.InspectTime = 0.0f;
	Poses.MeleeTime = Time;
	Poses.MeleeDuration = Time;
	PlaySound2D(TEXT("SFX_Knife"), 0.7f);

	if (!Targets)
	{
		return;
	}
	const FVector Eye = Owner->GetEyeLocation();
	const FVector Aim = Owner->GetAimDirection();
	bool bFound = false;
	double Nearest = 0.0;
	FQIRNAimTarget Chosen;
	FVector ChosenDirection = FVector::ZeroVector;
	for (const FQIRNAimTarget& Target : GetTargets())
	{
		if (Target.Kind == 2)
		{
			continue;
		}
		// Aims at 60 percent of the height but no higher than 120: a target 180 tall is measured
		// at 108, one 250 tall at 120.
		const FVector Point = Target.Position + FVector(0, 0, FMath::Min(Target.Height * 0.6f, 120.0f));
		const double Distance = FVector::Dist(Eye, Point);
		const FVector Direction = (Point - Eye).GetSafeNormal();
		// The reach includes the lunge, 210 + 320 = 530 with the default numbers. Of the targets
		// in the cone with a clear line, the nearest wins.
		if (Distance <= Lunge + Range && FVector::DotProduct(Aim, Direction) >= MeleeCone && HasClearLine(Eye, Point) && (!bFound || Distance < Nearest))
		{
			bFound = true;
			Nearest = Distance;
			Chosen = Target;
			ChosenDirection = Direction;
		}
	}
	if (!bFound)
	{
		return;
	}
	MeleeTarget = Chosen;
	MeleeDirection = ChosenDirection;
	if (Nearest > Range)
	{
		// The lunge stops at 80 percent of the range. For a target at 400 with a range of 210 that
		// is 4.0 - 1.68 = 2.32 metres.
		Owner->StartLunge(ChosenDirection, static_cast<float>(Nearest / 100.0 - 0.8 * Range / 100.0));
	}
	MeleeHitTimer = MeleeHitDelay;
}

// A negative timer means no strike is pending. The strike lands once, when the countdown passes
// below zero, on the target chosen in Melee; distance and line of sight are not checked again.
void FQIRNArsenal::TickMeleeHit(float DeltaSeconds)
{
	if (MeleeHitTimer < 0.0f)
	{
		return;
	}
	MeleeHitTimer -= DeltaSeconds;
	if (MeleeHitTimer >= 0.0f)
	{
		return;
	}
	MeleeHitTimer = -1.0f;
	PlaySound2D(TEXT("SFX_KnifeHit"), 0.8f);
	AQIRNFxActor::SpawnImpact(GetWorld(), MeleeTarget.Position + FVector(0, 0, 120), -MeleeDirection, true);
	if (Hit)
	{
		const float Damage = GetRulesNumber(QIRNRules::GetSection(TEXT("melee"), GetRules()), TEXT("damage"), 100.0);
		// The hook gets a copy, so a new swing started inside it cannot change the target it is
		// working on.
		const FQIRNAimTarget Target = MeleeTarget;
		Hit(Target, Damage, false, TEXT("knife"), Target.Position, false, FString());
	}
}
