#pragma once

#include "CoreMinimal.h"

// One target the weapon set may hit, as the match lists them. Lengths are centimetres.
struct FQIRNAimTarget
{
	int32 Id = 0;
	// 0 a remote player, 1 a bot, 2 an entity (drone or sentry).
	uint8 Kind = 0;
	// The feet.
	FVector Position = FVector::ZeroVector;
	float Radius = 32.0f;
	float Height = 180.0f;
	bool bHasHead = false;
	// The centre of the head, when bHasHead.
	FVector HeadLocation = FVector::ZeroVector;
	// What one shot in progress gathered on this target; the list gives 0 and false.
	float ShotDamage = 0.0f;
	bool bShotHeadshot = false;
};

// What a hit test struck.
struct FQIRNShotHit
{
	// From the start to the point struck, in metres.
	float Distance = 0.0f;
	FVector Location = FVector::ZeroVector;
	// The surface normal there; up when nothing was struck.
	FVector Normal = FVector::UpVector;
	bool bHeadshot = false;
	// A target was struck, else the world.
	bool bHitTarget = false;
	FQIRNAimTarget Target;
};
