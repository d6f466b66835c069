/*
 * Carries the outcome of one trace or sweep, starting out as a miss until a query fills it in.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;

// The result of a trace or sweep.
struct FHitResult
{
	FHitResult() = default;
	// Describes a miss: Location is the end point and Time stays 1, but Distance stays 0 whatever
	// the trace length.
	FHitResult(const FVector& Start, const FVector& End) : Location(End), TraceStart(Start), TraceEnd(End) {}

	// 0 at TraceStart, 1 at TraceEnd.
	float Time = 1.0f;
	float Distance = 0.0f;
	FVector Location;
	FVector ImpactPoint;
	FVector Normal;
	FVector ImpactNormal;
	FVector TraceStart;
	FVector TraceEnd;
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	FName BoneName;
	int32 Item = -1;

	// Weak, so a stored hit does not keep its actor or component alive.
	TWeakObjectPtr<AActor> HitActor;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};
