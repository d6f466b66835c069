/*
 * Carries out one shot and finds what a straight line strikes. FireShot adds the flash, recoil and
 * sound, then launches a projectile or traces its pellets, gathering damage by target so that Fire
 * and Hit are called after the last trace. TraceShot takes the nearest of the world hit and the
 * targets, which are tested as plain spheres and capsules rather than through the engine's
 * collision. The ray tests need a direction of unit length and work in centimetres, while ranges
 * and the distance in a shot hit are in metres.
 */
#include "QIRNArsenal.h"

#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "QIRNArsenalOwner.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"

namespace
{
	// Centimetres.
	constexpr float HeadRadius = 14.0f;
	constexpr float BodyTopGap = 30.0f;
	constexpr float HeadTieMargin = 5.0f;
	constexpr float ClearLineMargin = 5.0f;
	constexpr float MaxKick = 1.4f;
	// A damaged rules file may ask for any number of pellets; one shot fires at most these.
	constexpr int32 MaxPellets = 64;
	// Guns with more pellets show the first one's tracer only.
	constexpr int32 MaxTracedPellets = 3;
	// Shots reach at least this far, in metres, and RangeEnd times this factor.
	constexpr float MinShotRange = 120.0f;
	constexpr float ShotRangeFactor = 2.5f;

	// The nearer point ahead of Start where the ray meets the sphere; a ray starting inside misses.
	bool RaySphere(const FVector& Start, const FVector& Direction, const FVector& Centre, double Radius, double& OutT)
	{
		// Solves for the distance at which the ray is Radius from Centre; this short form holds
		// only for a unit direction. Starting 100 before the centre of a sphere of radius 14 and
		// aimed at it, B is -100, C is 9804, the discriminant is 196 and T is 100 - 14 = 86.
		const FVector M = Start - Centre;
		const double B = FVector::DotProduct(M, Direction);
		const double C = FVector::DotProduct(M, M) - Radius * Radius;
		const double Discriminant = B * B - C;
		if (Discriminant < 0.0)
		{
			return false;
		}
		const double T = -B - FMath::Sqrt(Discriminant);
		if (T < 0.0)
		{
			return false;
		}
		OutT = T;
		return true;
	}

	// A vertical capsule: a cylinder of Radius between the heights Bottom and Top, closed by spheres.
	// The side is not tested for a vertical ray.
	bool RayCapsule(const FVector& Start, const FVector& Direction, const FVector& Axis, double Radius, double Bottom, double Top, double& OutT)
	{
		bool bHit = false;
		double Best = 0.0;
		const auto Consider = [&](double T)
		{
			if (!bHit || T < Best)
			{
				Best = T;
				bHit = true;
			}
		};

		const double Dx = Direction.X;
		const double Dy = Direction.Y;
		const double A = Dx * Dx + Dy * Dy;
		// A is the squared horizontal length of the direction and divides below; near zero, the
		// end spheres alone decide.
		if (A > UE_SMALL_NUMBER)
		{
			const double Mx = Start.X - Axis.X;
			const double My = Start.Y - Axis.Y;
			const double B = Mx * Dx + My * Dy;
			const double C = Mx * Mx + My * My - Radius * Radius;
			const double Discriminant = B * B - A * C;
			if (Discriminant >= 0.0)
			{
				const double T = (-B - FMath::Sqrt(Discriminant)) / A;
				const double Z = Start.Z + Direction.Z * T;
				// The equation describes an endless cylinder, so a point outside the two heights
				// is dropped and left to the spheres.
				if (T >= 0.0 && Z >= Axis.Z + Bottom && Z <= Axis.Z + Top)
				{
					Consider(T);
				}
			}
		}
		// Bottom and Top are the centres of the closing spheres, so the shape reaches Radius
		// beyond both.
		double T = 0.0;
		if (RaySphere(Start, Direction, FVector(Axis.X, Axis.Y, Axis.Z + Bottom), Radius, T))
		{
			Consider(T);
		}
		if (RaySphere(Start, Direction, FVector(Axis.X, Axis.Y, Axis.Z + Top), Radius, T))
		{
			Consider(T);
		}
		OutT = Best;
		return bHit;
	}

	// A target struck by one shot: the damage gathered on it and where its first pellet struck.
	struct FStruckTarget
	{
		FQIRNAimTarget Target;
		FVector Point;
	};
}

void FQIRNArsenal::FireShot(const FQIRNGun& Gun, float AimAmount, bool bCrouched)
{
	if (!Owner)
	{
		return;
	}
	const FVector Eye = Owner->GetEyeLocation();
	const FVector Aim = Owner->GetAimDirection();
	// Counted before the recoil, so a first shot has a Burst of 1. Tick worked out Spread earlier,
	// so this shot widens the cone only for the next.
	++ConsecutiveShots;
	RecentFireTimer = 0.35f;
	const FVector Muzzle = Owner->GetMuzzleLocation();

	UWorld* World = GetWorld();
	AQIRNFxActor::SpawnMuzzleFlash(World, Muzzle, Aim, Gun.Class == TEXT("launcher") || Gun.Class == TEXT("shotgun"), Gun.bQuiet);

	FQIRNViewmodelPoses& Poses = Owner->GetViewmodelPoses();
	Poses.Kick = FMath::Min(Poses.Kick + Gun.RecoilKick, MaxKick);

	const float Burst = static_cast<float>(FMath::Min(ConsecutiveShots, 10));
	const float AimFactor = AimAmount > 0.5f ? 0.85f : 1.0f;
	const float CrouchFactor = bCrouched ? 0.85f : 1.0f;
	const float Lean = NextRandom();
	// The climb grows with the burst and stops at ten shots: the factor goes from 1.07 to 1.7.
	const float Up = Gun.RecoilUp * (1.0f + 0.07f * Burst) * AimFactor * CrouchFactor;
	// Lean runs from 0 to 1, so its factor runs from -0.42 to 0.78: the gun drifts mostly to the
	// positive side, by 0.18 on average.
	const float Side = Gun.RecoilSide * (1.0f + 0.1f * Burst) * (1.2f * Lean - 0.42f) * AimFactor;
	Owner->AddRecoil(Up, Side, Gun.RecoilRecover);

	if (UQIRNAudio* Audio = UQIRNAudio::Get(Owner->GetArsenalActor()))
	{
		Audio->PlayGunFire(Gun.Id, nullptr, Gun.bQuiet, false, 0.85f);
	}

	if (Gun.bProjectile)
	{
		// Speed is in metres a second, so 40 becomes 4000 cm/s, with a fixed 120 cm/s upwards for
		// a slight arc.
		const FVector Velocity = Aim * (Gun.Speed * 100.0f) + FVector(0, 0, 120);
		const int32 Pid = SpawnProjectile(Muzzle, Velocity, true, TEXT("gl"), 0.0f, -1);
		// A launched round is announced here with its projectile id; the return below skips Fire
		// and the pellet hits.
		if (Nade)
		{
			Nade(Muzzle, Velocity, TEXT("gl"), 0.0f, Pid);
		}
		return;
	}

	// For an aim straight up or down this is zero, and so is AimUp; the pellets then follow Aim
	// exactly.
	const FVector Right = FVector::CrossProduct(FVector::UpVector, Aim).GetSafeNormal();
	const FVector AimUp = FVector::CrossProduct(Aim, Right);
	const int32 Pellets = FMath::Clamp(Gun.Pellets, 1, MaxPellets);
	// With several pellets the cone is never narrower than the gun's aimed spread.
	const float Cone = Pellets > 1 ? FMath::Max(Gun.SpreadAds, Spread) : Spread;
	const float RangeMetres = FMath::Max(Gun.RangeEnd * ShotRangeFactor, MinShotRange);
	TArray<FStruckTarget> Struck;
	for (int32 Pellet = 0; Pellet < Pellets; ++Pellet)
	{
		FVector Direction = Aim;
		if (Cone > 0.0f)
		{
			// The square root spreads pellets evenly over the disc; without it they would crowd
			// the centre. A draw of 0.25 lands at half the cone's radius.
			const float T = Cone * FMath::Sqrt(NextRandom());
			const float Theta = NextRandom() * 2.0f * UE_PI;
			Direction = (Aim + T * (FMath::Cos(Theta) * Right + FMath::Sin(Theta) * AimUp)).GetSafeNormal();
		}
		FQIRNShotHit ShotHit;
		const bool bStruck = TraceShot(Eye, Direction, RangeMetres, ShotHit, OwnerId);
		const FVector End = bStruck ? ShotHit.Location : Eye + Direction * (RangeMetres * 100.0f);
		if (Pellet == 0 || Pellets <= MaxTracedPellets)
		{
			AQIRNFxActor::SpawnTracer(World, Muzzle, End);
		}
		if (ShotHit.bHitTarget)
		{
			const float Damage = Gun.DamageAt(ShotHit.Distance) * (ShotHit.bHeadshot ? Gun.Head : 1.0f);
			// Id alone does not identify a target; the same number under another Kind is a
			// different one.
			FStruckTarget* Entry = Struck.FindByPredicate([&ShotHit](const FStruckTarget& Candidate)
				{ return Candidate.Target.Id == ShotHit.Target.Id && Candidate.Target.Kind == ShotHit.Target.Kind; });
			if (!Entry)
			{
				// The pointer holds only until the next addition to Struck, so the entry is looked
				// up again for every pellet.
				Entry = &Struck.Add_GetRef(FStruckTarget{ShotHit.Target, ShotHit.Location});
			}
			Entry->Target.ShotDamage += Damage;
			// One pellet in the head marks the whole shot as a headshot.
			Entry->Target.bShotHeadshot |= ShotHit.bHeadshot;
			AQIRNFxActor::SpawnImpact(World, ShotHit.Location, ShotHit.Normal, ShotHit.Target.Kind != 2);
		}
		else if (bStruck)
		{
			AQIRNFxActor::SpawnImpact(World, ShotHit.Location, ShotHit.Normal, false);
			if (Pellet == 0)
			{
				PlaySoundAt(TEXT("SFX_Impact"), ShotHit.Location, 0.5f, false);
			}
		}
	}

	if (Fire)
	{
		Fire(Gun.Id, Muzzle, Aim, Gun.bQuiet);
	}
	for (const FStruckTarget& Entry : Struck)
	{
		PlaySoundAt(Entry.Target.Kind == 2 ? TEXT("SFX_Impact") : TEXT("SFX_FleshHit"), Entry.Point, 0.7f, false);
		if (Hit)
		{
			// One call for each target struck, rounded once after summing: eight pellets of 9.4
			// give 75, where rounding them singly would give 72.
			Hit(Entry.Target, static_cast<float>(FMath::RoundToInt(Entry.Target.ShotDamage)), Entry.Target.bShotHeadshot, Gun.Id, Entry.Point, false, FString());
		}
	}
}

bool FQIRNArsenal::TraceShot(const FVector& Start, const FVector& Direction, float RangeMetres, FQIRNShotHit& OutHit, int32 SkipId) const
{
	OutHit = FQIRNShotHit();
	bool bStruck = false;
	FHitResult WorldHit;
	// The world hit goes first and sets the distance to beat, so a target behind a wall is not
	// struck.
	if (TraceWorld(Start, Direction, RangeMetres * 100.0f, WorldHit))
	{
		OutHit.Distance = WorldHit.Distance / 100.0f;
		OutHit.Location = WorldHit.Location;
		OutHit.Normal = WorldHit.ImpactNormal;
		bStruck = true;
	}
	for (const FQIRNAimTarget& Target : GetTargets())
	{
		// SkipId applies to Kind 0 only, so a target of another kind with the same number can
		// still be hit.
		if (Target.Kind == 0 && Target.Id == SkipId)
		{
			continue;
		}
		FQIRNShotHit Candidate;
		bool bHit;
		if (Target.Kind == 2)
		{
			const FVector Centre = Target.Position + FVector(0, 0, Target.Height * 0.5f);
			double T = 0.0;
			bHit = RaySphere(Start, Direction, Centre, Target.Radius, T);
			if (bHit)
			{
				Candidate.Distance = static_cast<float>(T / 100.0);
				Candidate.Location = Start + Direction * T;
				Candidate.Normal = (Candidate.Location - Centre).GetSafeNormal();
			}
		}
		else
		{
			bHit = IntersectTarget(Start, Direction, Target, Candidate);
		}
		// The ray tests have no end, so the range must be checked here.
		if (bHit && Candidate.Distance <= RangeMetres && (!bStruck || Candidate.Distance < OutHit.Distance))
		{
			OutHit = Candidate;
			OutHit.bHitTarget = true;
			OutHit.Target = Target;
			bStruck = true;
		}
	}
	return bStruck;
}

bool FQIRNArsenal::IntersectTarget(const FVector& Start, const FVector& Direction, const FQIRNAimTarget& Target, FQIRNShotHit& OutHit)
{
	// Without a known head position, the head sphere just touches the target's full height: a
	// height of 180 puts its centre at 166.
	const FVector HeadCentre = Target.bHasHead ? Target.HeadLocation : Target.Position + FVector(0, 0, Target.Height - HeadRadius);
	double HeadT = 0.0;
	const bool bHead = RaySphere(Start, Direction, HeadCentre, HeadRadius, HeadT);
	// The height of the upper sphere's centre, not of the body's top. With height 180 and radius
	// 35 it is 115, so the body ends at 150, just below a head reaching from 152 to 180.
	const double Top = Target.Height - BodyTopGap - Target.Radius;
	double BodyT = 0.0;
	const bool bBody = RayCapsule(Start, Direction, Target.Position, Target.Radius, Target.Radius, Top, BodyT);

	OutHit = FQIRNShotHit();
	// The head wins even when the ray meets the body up to 5 cm earlier, so shoulders in front do
	// not hide it: body at 400 and head at 404 is a headshot.
	if (bHead && (!bBody || HeadT <= BodyT + HeadTieMargin))
	{
		OutHit.bHeadshot = true;
		OutHit.Distance = static_cast<float>(HeadT / 100.0);
		OutHit.Location = Start + Direction * HeadT;
		OutHit.Normal = (OutHit.Location - HeadCentre).GetSafeNormal();
	}
	else if (bBody)
	{
		OutHit.Distance = static_cast<float>(BodyT / 100.0);
		OutHit.Location = Start + Direction * BodyT;
		// Kept horizontal, pointing away from the body's axis, even where a rounded end was
		// struck.
		OutHit.Normal = FVector(OutHit.Location.X - Target.Position.X, OutHit.Location.Y - Target.Position.Y, 0.0).GetSafeNormal();
	}
	else
	{
		return false;
	}
	OutHit.bHitTarget = true;
	OutHit.Target = Target;
	return true;
}

bool FQIRNArsenal::TraceWorld(const FVector& Start, const FVector& Direction, float Length, FHitResult& OutHit) const
{
	AActor* Actor = Owner ? Owner->GetArsenalActor() : nullptr;
	UWorld* World = Actor ? Actor->GetWorld() : nullptr;
	if (!World)
	{
		return false;
	}
	// The owner's actor is ignored, because the line may start inside it.
	const FCollisionQueryParams Params(FName(TEXT("QIRNShot")), true, Actor);
	return World->LineTraceSingleByChannel(OutHit, Start, Start + Direction * Length, ECC_Visibility, Params);
}

bool FQIRNArsenal::HasClearLine(const FVector& From, const FVector& To) const
{
	const FVector Line = To - From;
	const double Length = Line.Size();
	// Points this close, or too close for the margin, have nothing between them.
	if (Length < 1.0 || Length <= ClearLineMargin)
	{
		return true;
	}
	FHitResult WorldHit;
	// Stops 5 cm short, so that the surface To lies on does not count as an obstacle: 300 cm are
	// traced for 295. The early return above keeps the division and the length positive.
	return !TraceWorld(From, Line / Length, static_cast<float>(Length - ClearLineMargin), WorldHit);
}
