/*
 * Describes damage as a value: the base carries the damage type class, and the point event adds
 * the amount, shot direction and hit.
 */
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "Engine/HitResult.h"

class UDamageType;

struct FDamageEvent
{
	FDamageEvent() = default;
	explicit FDamageEvent(TSubclassOf<UDamageType> InDamageTypeClass) : DamageTypeClass(InDamageTypeClass) {}
	/* Virtual so that a derived event deleted through an FDamageEvent pointer is destroyed whole. */
	virtual ~FDamageEvent() = default;

	TSubclassOf<UDamageType> DamageTypeClass;
};

struct FPointDamageEvent : public FDamageEvent
{
	FPointDamageEvent() = default;
	FPointDamageEvent(float InDamage, const FHitResult& InHitInfo, const FVector& InShotDirection, TSubclassOf<UDamageType> InDamageTypeClass)
		: FDamageEvent(InDamageTypeClass), Damage(InDamage), ShotDirection(InShotDirection), HitInfo(InHitInfo)
	{
	}

	float Damage = 0.0f;
	FVector ShotDirection;
	FHitResult HitInfo;
};
