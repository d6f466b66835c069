/*
 * Carries the options of a trace: its tags and flags, the actors it skips, and a response
 * container that starts from a single response. Additions to the private actor list go through
 * AddIgnoredActor, which keeps it free of nulls and duplicates.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;

// What a trace ignores and how it is named.
struct FCollisionQueryParams
{
	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr)
		: TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
	{
		AddIgnoredActor(InIgnoreActor);
	}

	FName TraceTag;
	FName OwnerTag;
	bool bTraceComplex = false;
	bool bReturnPhysicalMaterial = false;

	void AddIgnoredActor(const AActor* InIgnoreActor)
	{
		if (InIgnoreActor)
		{
			IgnoredActors.AddUnique(InIgnoreActor);
		}
	}
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
	{
		// Adding {A, null, A} to an empty list leaves one entry, A.
		for (const AActor* Actor : InIgnoreActors)
		{
			AddIgnoredActor(Actor);
		}
	}
	void ClearIgnoredActors() { IgnoredActors.Reset(); }
	const TArray<const AActor*>& GetIgnoredActors() const { return IgnoredActors; }
	// Null gives false, so a hit without an actor is not filtered out.
	bool IsIgnored(const AActor* Actor) const { return Actor && IgnoredActors.Contains(Actor); }

	static const FCollisionQueryParams DefaultQueryParam;

private:
	// Plain pointers, which do not keep the actors alive.
	TArray<const AActor*> IgnoredActors;
};

// Per-channel overrides of the responses a trace meets.
struct FCollisionResponseParams
{
	FCollisionResponseParams() : CollisionResponse(ECR_Block) {}
	explicit FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse) {}

	FCollisionResponseContainer CollisionResponse;

	static const FCollisionResponseParams DefaultResponseParam;
};
