/*
 * Chooses and plays gunshot sounds, and plays an impact sound where a bullet actor vanishes. A
 * shot takes the suppressed sound, a sound of the gun's own or that of its class, in this order,
 * and is then pitched per gun. Bullets are recognised by class name and bound to a destroy
 * handler, which stays silent near characters and far from the viewer.
 */
#include "QIRNAudio.h"

#include "Components/SceneComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "QIRNGun.h"

namespace
{
	constexpr double CharacterHitRadiusSquared = 90.0 * 90.0;
	constexpr double ImpactHearingSquared = 6000.0 * 6000.0;
}

const TMap<FString, FString>& UQIRNAudio::ClassFireSounds()
{
	static const TMap<FString, FString> Table = {
		{TEXT("ar"), TEXT("SFX_Rifle_Fire")},			 {TEXT("smg"), TEXT("SFX_SMG_Fire")},
		{TEXT("shotgun"), TEXT("SFX_Shotgun_Fire")},	 {TEXT("sniper"), TEXT("SFX_Sniper_Fire")},
		{TEXT("lmg"), TEXT("SFX_LMG_Fire")},			 {TEXT("pistol"), TEXT("SFX_Pistol_Fire")},
		{TEXT("launcher"), TEXT("SFX_Launcher_Fire")},
	};
	return Table;
}

const TMap<FString, float>& UQIRNAudio::GunFirePitch()
{
	static const TMap<FString, float> Table = {
		{TEXT("warden"), 1.0f},	  {TEXT("kodiak"), 0.9f},  {TEXT("viper"), 1.12f},	  {TEXT("hornet"), 1.22f},
		{TEXT("breacher"), 0.8f}, {TEXT("longshot"), 0.82f}, {TEXT("bulwark"), 0.93f}, {TEXT("sidearm"), 1.0f},
		{TEXT("magnum"), 0.78f},  {TEXT("launcher"), 1.0f},
	};
	return Table;
}

// A null Location means the shot is played in 2D, as for the player's own gun. An id that does not
// resolve is treated as the warden.
void UQIRNAudio::PlayGunFire(const FString& GunId, const FVector* Location, bool bSuppressed, bool bFar, float Volume)
{
	FString Id = QIRNRules::ResolveGunId(GunId);
	if (Id.IsEmpty())
	{
		Id = TEXT("warden");
	}
	const FQIRNGun Gun = QIRNRules::ResolveGun(Id, TArray<FString>(), TArray<FString>());
	// Upper-cases the first letter of the id, so viper looks for SFX_Viper_Fire.
	const FString Specific = FString::Printf(TEXT("SFX_%s%s_Fire"), *Id.Left(1).ToUpper(), *Id.RightChop(1));

	FString Chosen;
	if (bSuppressed)
	{
		Chosen = TEXT("SFX_Suppressed_Fire");
	}
	else if (!ResolveSound(Specific).IsNone())
	{
		Chosen = Specific;
	}
	else
	{
		const FString* ClassSound = ClassFireSounds().Find(Gun.Class);
		Chosen = ClassSound ? *ClassSound : FString(TEXT("SFX_Rifle_Fire"));
	}

	const float* Factor = GunFirePitch().Find(Id);
	// The suppressed range is the normal one raised by a quarter: 0.97 * 1.25 = 1.2125 and 1.03 *
	// 1.25 = 1.2875.
	const float Low = bSuppressed ? 1.2125f : 0.97f;
	const float High = bSuppressed ? 1.2875f : 1.03f;
	const float Pitch = (Factor ? *Factor : 1.0f) * RandomIn(Low, High);

	const FName Asset = ResolveSound(Chosen);
	if (Asset.IsNone())
	{
		return;
	}
	if (Location)
	{
		// A suppressed shot keeps 35 percent of its volume and uses the near attenuation even when
		// bFar is set, so it does not carry.
		PlayNamedAtLocation(Asset, *Location, bSuppressed ? Volume * 0.35f : Volume, Pitch, bFar && !bSuppressed);
	}
	else
	{
		PlayNamed2D(Asset, bSuppressed ? Volume * 0.45f : Volume, Pitch);
	}
}

void UQIRNAudio::BindBulletEvents(AActor* Actor)
{
	if (!Actor)
	{
		return;
	}
	if (ClassChainContains(Actor, TEXT("Bullet")) || ClassChainContains(Actor, TEXT("Projectile")))
	{
		// The unique form keeps one binding when the same actor is passed twice, which would
		// otherwise double the sound.
		Actor->OnDestroyed.AddUniqueDynamic(this, &UQIRNAudio::OnBulletDestroyed);
	}
}

void UQIRNAudio::OnBulletDestroyed(AActor* Bullet)
{
	UWorld* World = GetGameWorld();
	// Closing a world destroys its actors too, and those bullets must not sound like impacts.
	if (!Bullet || !World || Bullet->GetWorld() != World || World->bIsTearingDown)
	{
		return;
	}
	const FVector Point = RootLocation(Bullet);

	for (TActorIterator<ACharacter> It(World); It; ++It)
	{
		// A bullet that ends within 90 of a character's root is taken as a hit on that character,
		// so no surface impact is played.
		if (FVector::DistSquared(RootLocation(*It), Point) < CharacterHitRadiusSquared)
		{
			return;
		}
	}
	// Without a player controller there is no view to measure from, and the distance limit is
	// skipped.
	if (APlayerController* Controller = World->GetFirstPlayerController())
	{
		FVector ViewLocation;
		FRotator ViewRotation;
		Controller->GetPlayerViewPoint(ViewLocation, ViewRotation);
		if (FVector::DistSquared(ViewLocation, Point) > ImpactHearingSquared)
		{
			return;
		}
	}
	PlayNamedAtLocation(RandomVariant(TEXT("SFX_Impact"), 3), Point, 0.55f, RandomIn(0.9f, 1.1f), false);
}
