/*
 * Shows shots fired by others, as reported in messages, with tracers, muzzle flashes, impacts and
 * sound. A player's shot carries an origin and direction and is traced as such. Shots by enemies,
 * bots and drones name only a target and whether it was hit, so ShowRemoteShot works out a
 * believable line from these. Nothing here deals damage. Times of shots are also recorded for
 * players and enemies, using the server clock.
 */
#include "QIRNMatch.h"

#include "Camera/CameraComponent.h"
#include "Engine/World.h"
#include "QIRNAudio.h"
#include "QIRNFxActor.h"
#include "QIRNJson.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"

namespace
{
	// How far another player's shot is traced, in centimetres.
	constexpr double RemoteShotRange = 15000.0;
	// A relayed shot with no target to aim at flies this far ahead of its muzzle.
	const FVector AimAhead(2000.0, 0.0, 0.0);
	// A missed relayed shot is traced this much past its aim point.
	constexpr double MissOvershoot = 2000.0;
	constexpr float RelayVolume = 0.85f;
	// Stands for a message without a target. It is looked up like any other id, so it must not be
	// one a player can have.
	constexpr int32 NoTarget = -999;

	FVector UnitOrZero(const FVector& Vector)
	{
		const double Squared = Vector.SizeSquared();
		// Anything shorter than 0.0001 has no usable direction, and dividing by its length could
		// blow up.
		if (Squared < 1e-8)
		{
			return FVector::ZeroVector;
		}
		return Squared == 1.0 ? Vector : Vector / FMath::Sqrt(Squared);
	}

	// A miss lands at random in a box around its aim point, Horizontal wide and Vertical high,
	// most of it above.
	FVector Scatter(const FVector& Aim, double Horizontal, double Vertical)
	{
		// A height of 120 spreads from 36 below the aim point to 84 above it, and a width of 160
		// reaches 80 to either side.
		return Aim + FVector((FMath::FRand() - 0.5) * Horizontal, (FMath::FRand() - 0.5) * Horizontal, (FMath::FRand() - 0.3) * Vertical);
	}

	bool TraceRelayed(UWorld* World, const FName& Tag, const AActor* Ignored, const FVector& From, const FVector& To, FHitResult& OutHit)
	{
		// The true asks for tracing against detailed geometry instead of simple collision shapes.
		const FCollisionQueryParams Params(Tag, true, Ignored);
		return World->LineTraceSingleByChannel(OutHit, From, To, ECC_Visibility, Params);
	}
}

void UQIRNMatch::MarkRecentlyFired(int32 Id, bool bSuppressed)
{
	// A suppressed shot leaves no time behind, and an earlier time stays as it was.
	if (!bSuppressed)
	{
		LastShotMs.Add(Id, ServerNowMs());
	}
}

void UQIRNMatch::HandleFire(const TSharedPtr<FJsonObject>& Message)
{
	const FQIRNRemotePlayer* Shooter = FindPlayer(QIRNJson::GetInt(Message, TEXT("id"), 0));
	// The local player's own shots are skipped, since showing the relayed copy would double them.
	if (!Shooter || Shooter->Id == MyId || bHidden)
	{
		return;
	}
	const bool bQuiet = QIRNJson::GetBool(Message, TEXT("q"));
	const FVector Origin = QIRNJson::GetVector(Message, TEXT("o"));
	// Only the direction is kept, so the factor 0.01 matters just for the near-zero test.
	const FVector Direction = UnitOrZero(QIRNJson::GetVector(Message, TEXT("d")) * 0.01);
	AQIRNPuppet* Puppet = Shooter->Puppet.Get();
	// The trace starts at the reported origin, but the tracer is drawn from the visible gun, so it
	// seems to leave the barrel.
	const FVector Muzzle = Puppet ? Puppet->GetMuzzleLocation() : Origin;

	static const FName Tag(TEXT("QIRNRemoteShot"));
	UWorld* Bound = World.Get();
	FHitResult Hit;
	const FVector Far = Origin + Direction * RemoteShotRange;
	const bool bStruck = Bound && TraceRelayed(Bound, Tag, GetLocalSoldier(), Origin, Far, Hit);
	AQIRNFxActor::SpawnTracer(Bound, Muzzle, bStruck ? Hit.Location : Far);
	AQIRNFxActor::SpawnMuzzleFlash(Bound, Muzzle, Direction, false, bQuiet);
	if (Puppet)
	{
		Puppet->PlayFire();
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlayGunFire(QIRNJson::GetString(Message, TEXT("w"), FString()), &Muzzle, bQuiet, true, RelayVolume);
	}
	if (bStruck)
	{
		AQIRNFxActor::SpawnImpact(Bound, Hit.Location, Hit.ImpactNormal, false);
	}
	MarkRecentlyFired(Shooter->Id, bQuiet);
}

void UQIRNMatch::HandleEnemyFire(const TSharedPtr<FJsonObject>& Message)
{
	const FQIRNRemoteEnemy* Enemy = Enemies.Find(QIRNJson::GetInt(Message, TEXT("id"), 0));
	if (!Enemy)
	{
		return;
	}
	// The minimap hears an intruder also while the walkthrough hides the match.
	LastEnemyShotMs.Add(Enemy->Id, ServerNowMs());
	AQIRNPuppet* Puppet = Enemy->Puppet.Get();
	if (!Puppet || bHidden)
	{
		return;
	}
	Puppet->PlayFire();
	const int32 Target = QIRNJson::GetInt(Message, TEXT("target"), NoTarget);
	const TCHAR* Weapon = Enemy->Model.Equals(TEXT("pistol"), ESearchCase::IgnoreCase) ? TEXT("sidearm") : TEXT("warden");
	ShowRemoteShot(Puppet->GetMuzzleLocation(), FindPlayer(Target), Target == MyId, QIRNJson::GetBool(Message, TEXT("hit")), Weapon);
}

void UQIRNMatch::HandleBotFire(const TSharedPtr<FJsonObject>& Message)
{
	const FQIRNRemotePlayer* Bot = FindPlayer(QIRNJson::GetInt(Message, TEXT("id"), 0));
	AQIRNPuppet* Puppet = Bot ? Bot->Puppet.Get() : nullptr;
	if (!Puppet || bHidden)
	{
		return;
	}
	const int32 BotId = Bot->Id;
	Puppet->PlayFire();
	// The field for the target is "tg" here and in drone messages, but "target" in enemy ones.
	const int32 Target = QIRNJson::GetInt(Message, TEXT("tg"), NoTarget);
	ShowRemoteShot(Puppet->GetMuzzleLocation(), FindPlayer(Target), Target == MyId, QIRNJson::GetBool(Message, TEXT("hit")),
		QIRNJson::GetString(Message, TEXT("w"), TEXT("warden")));
	MarkRecentlyFired(BotId, false);
}

void UQIRNMatch::HandleDroneFire(const TSharedPtr<FJsonObject>& Message)
{
	const int32 Target = QIRNJson::GetInt(Message, TEXT("tg"), NoTarget);
	// A drone has no puppet to give a muzzle, so the message brings the starting point itself.
	ShowRemoteShot(QIRNJson::GetVector(Message, TEXT("o")), FindPlayer(Target), Target == MyId, QIRNJson::GetBool(Message, TEXT("hit")), TEXT("viper"));
}

void UQIRNMatch::ShowRemoteShot(const FVector& From, const FQIRNRemotePlayer* Target, bool bAtMe, bool bHit, const FString& Weapon)
{
	UWorld* Bound = World.Get();
	if (!Bound || bHidden)
	{
		return;
	}
	AQIRNSoldier* Soldier = GetLocalSoldier();
	const AQIRNPuppet* TargetPuppet = Target ? Target->Puppet.Get() : nullptr;
	// This stays in use when the target is unknown, has no puppet, or is the local player without
	// a camera.
	FVector Aim = From + AimAhead;
	if (bAtMe)
	{
		if (Soldier && Soldier->Camera)
		{
			Aim = Soldier->Camera->GetComponentLocation();
		}
		// A hit aims 40 cm below the camera, at the body rather than into the eye; a miss scatters
		// around the view.
		Aim = bHit ? Aim - FVector(0.0, 0.0, 40.0) : Scatter(Aim, 160.0, 120.0);
	}
	else if (TargetPuppet)
	{
		Aim = TargetPuppet->GetActorLocation() + FVector(0.0, 0.0, 130.0);
		if (!bHit)
		{
			Aim = Scatter(Aim, 200.0, 100.0);
		}
	}
	const FVector Direction = UnitOrZero(Aim - From);
	// A miss flies on to find a wall: with an aim point 1000 away it is traced for 3000, a hit
	// only for 1000.
	const double Length = FVector::Dist(Aim, From) + (bHit ? 0.0 : MissOvershoot);

	static const FName Tag(TEXT("QIRNTracer"));
	FHitResult Hit;
	const bool bStruck = TraceRelayed(Bound, Tag, Soldier, From, From + Direction * Length, Hit);
	AQIRNFxActor::SpawnTracer(Bound, From, bStruck ? Hit.Location : Aim);
	AQIRNFxActor::SpawnMuzzleFlash(Bound, From, Direction, false, false);
	// An impact mark belongs to a miss that meets a surface. A reported hit gets none, even if the
	// trace strikes something on its way.
	if (bStruck && !bHit)
	{
		AQIRNFxActor::SpawnImpact(Bound, Hit.Location, Hit.ImpactNormal, false);
	}
	if (UQIRNAudio* Audio = GetAudio())
	{
		Audio->PlayGunFire(Weapon, &From, false, true, RelayVolume);
	}
}
