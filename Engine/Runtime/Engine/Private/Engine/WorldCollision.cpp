/*
 * Answers line traces, sweeps and overlap checks by testing a segment against the collision boxes
 * and the query-enabled components of each level in the world. The queries meet in GatherHits,
 * which turns what the segment touches into hits sorted by their time along it. Traces by channel
 * have that list cut just after the first blocking hit, so they learn whether they were blocked by
 * looking at its last element, and they leave an entry in RecordedTraces. The encroachment check
 * takes the uncut list and records nothing.
 */
#include "Collision/CollisionGeometry.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
constexpr int32 MaxRecordedTraces = 256;

// The response a query on Channel with ResponseParam meets at an object of ObjectType that
// answers Channel with Response: the weaker of the two.
ECollisionResponse QueryResponse(ECollisionResponse Response, ECollisionChannel ObjectType, const FCollisionResponseParams& ResponseParam)
{
	// The minimum works because the enum rises from ignore through overlap to block: a blocking
	// object met by a query that only overlaps its type counts as an overlap.
	return FMath::Min(Response, ResponseParam.CollisionResponse.GetResponse(ObjectType));
}

// Instead of moving a sphere, the target is grown by Radius and a thin segment is tested against
// it: a sphere of radius 50 swept with 10 is tested as one of 60. A capsule grows in radius and
// half height alike, so its caps keep their shape. Other shapes are never hit.
bool SegmentShape(const FVector& Start, const FVector& End, const FTransform& Transform, const FCollisionShape& Shape, double Radius, FSegmentHit& OutHit)
{
	switch (Shape.ShapeType)
	{
	case ECollisionShape::Box:
		return CollisionGeometry::SegmentBox(Start, End, Transform, Shape.HalfExtent, Radius, OutHit);
	case ECollisionShape::Sphere:
		return CollisionGeometry::SegmentSphere(Start, End, Transform.GetLocation(), Shape.Radius + Radius, OutHit);
	case ECollisionShape::Capsule:
		return CollisionGeometry::SegmentCapsule(Start, End, Transform, Shape.Radius + Radius, Shape.HalfHeight + Radius, OutHit);
	default:
		return false;
	}
}

FHitResult MakeHit(const FVector& Start, const FVector& End, const FSegmentHit& Segment, double Radius, bool bBlocking)
{
	FHitResult Hit(Start, End);
	Hit.Time = static_cast<float>(Segment.Time);
	// Segment.Time is the fraction of the way from Start to End. Location is therefore the centre
	// of the moving sphere, and the contact point lies Radius behind it against the normal: with
	// radius 10, an upward normal and a centre at height 60, the impact is at height 50.
	Hit.Location = Start + (End - Start) * Segment.Time;
	Hit.Normal = Segment.Normal;
	Hit.ImpactNormal = Segment.Normal;
	Hit.ImpactPoint = Hit.Location - Segment.Normal * Radius;
	Hit.Distance = static_cast<float>(FVector::Dist(Start, Hit.Location));
	Hit.bBlockingHit = bBlocking;
	Hit.bStartPenetrating = Segment.bStartInside;
	return Hit;
}
}

void UWorld::GatherHits(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, double Radius, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam, bool bStopAtFirstBlock) const
{
	OutHits.Reset();
	for (const ULevel* Level : Levels)
	{
		if (!Level)
		{
			continue;
		}
		for (const FLevelCollisionBox& Box : Level->CollisionBoxes)
		{
			const ECollisionResponse Response = QueryResponse(Box.Responses.GetResponse(TraceChannel), Box.ObjectType, ResponseParam);
			FSegmentHit Segment;
			if (Response != ECR_Ignore && CollisionGeometry::SegmentBox(Start, End, Box.Transform, Box.Extent, Radius, Segment))
			{
				// A box of the level belongs to no actor, so HitActor and Component stay as the
				// hit's constructor left them; callers must expect hits without an actor.
				OutHits.Add(MakeHit(Start, End, Segment, Radius, Response == ECR_Block));
			}
		}
		for (AActor* Actor : Level->Actors)
		{
			if (!Actor || Actor->IsPendingKillPending() || !Actor->GetActorEnableCollision() || Params.IsIgnored(Actor))
			{
				continue;
			}
			for (UActorComponent* Component : Actor->GetComponents())
			{
				UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
				if (!Primitive || !Primitive->IsRegistered() || !Primitive->IsQueryCollisionEnabled())
				{
					continue;
				}
				const FCollisionShape Shape = Primitive->GetCollisionShape();
				const ECollisionResponse Response =
					QueryResponse(Primitive->GetCollisionResponseToChannel(TraceChannel), Primitive->GetCollisionObjectType(), ResponseParam);
				FSegmentHit Segment;
				const FTransform Transform = Primitive->GetComponentTransform();
				// Segment may be read only after the geometry test has returned true. Overlaps are
				// kept too, marked as not blocking.
				if (Response != ECR_Ignore && SegmentShape(Start, End, Transform, Shape, Radius, Segment))
				{
					FHitResult Hit = MakeHit(Start, End, Segment, Radius, Response == ECR_Block);
					Hit.HitActor = Actor;
					Hit.Component = Primitive;
					OutHits.Add(Hit);
				}
			}
		}
	}
	// At equal times the blocking hit goes first, so the cut below drops overlaps that start just
	// where the trace is stopped. An overlap at 0.2, a block at 0.5 and an overlap at 0.5 leave
	// the first two.
	OutHits.Sort([](const FHitResult& A, const FHitResult& B) { return A.Time < B.Time || (A.Time == B.Time && A.bBlockingHit && !B.bBlockingHit); });
	if (bStopAtFirstBlock)
	{
		const int32 FirstBlock = OutHits.IndexOfByPredicate([](const FHitResult& Hit) { return Hit.bBlockingHit; });
		if (FirstBlock != INDEX_NONE)
		{
			// Without a block the list stays whole and ends in an overlap, which is why callers
			// check the last element and not just the count.
			OutHits.SetNum(FirstBlock + 1);
		}
	}
}

// Keeps the latest 256 traces, oldest first: a full list loses its first entry before the new one
// is added.
void UWorld::RecordTrace(const FCollisionQueryParams& Params, const FVector& Start, const FVector& End, ECollisionChannel Channel, bool bHit) const
{
	if (RecordedTraces.Num() >= MaxRecordedTraces)
	{
		RecordedTraces.RemoveAt(0);
	}
	RecordedTraces.Add({Params.TraceTag, Start, End, Channel, bHit});
}

bool UWorld::TraceSingle(FHitResult& OutHit, const FVector& Start, const FVector& End, double Radius, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	TArray<FHitResult> Hits;
	GatherHits(Hits, Start, End, Radius, TraceChannel, Params, ResponseParam, true);
	// Set before the result is known, so a miss, or a trace that met only overlaps, hands back a
	// fresh hit for this segment and nothing left from an earlier call.
	OutHit = FHitResult(Start, End);
	const bool bHit = Hits.Num() > 0 && Hits.Last().bBlockingHit;
	if (bHit)
	{
		OutHit = Hits.Last();
	}
	RecordTrace(Params, Start, End, TraceChannel, bHit);
	return bHit;
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return TraceSingle(OutHit, Start, End, 0.0, TraceChannel, Params, ResponseParam);
}

// The result tells whether the trace was blocked; false can still come with overlaps in OutHits.
bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	GatherHits(OutHits, Start, End, 0.0, TraceChannel, Params, ResponseParam, true);
	const bool bHit = OutHits.Num() > 0 && OutHits.Last().bBlockingHit;
	RecordTrace(Params, Start, End, TraceChannel, bHit);
	return bHit;
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// The shape travels as a sphere: a box with half extents 10, 20 and 30 is swept with radius
	// 30.
	return TraceSingle(OutHit, Start, End, CollisionShape.GetSweepRadius(), TraceChannel, Params, ResponseParam);
}

bool UWorld::EncroachingBlockingGeometry(const AActor* TestActor, const FVector& Location) const
{
	const UPrimitiveComponent* Root = TestActor ? Cast<UPrimitiveComponent>(TestActor->GetRootComponent()) : nullptr;
	if (!Root || !Root->IsQueryCollisionEnabled())
	{
		return false;
	}
	const FCollisionShape Shape = Root->GetCollisionShape();
	if (Shape.IsLine())
	{
		return false;
	}
	// A segment along the shape's height, inflated by its radius, stands for the shape.
	const double HalfHeight = Shape.ShapeType == ECollisionShape::Box ? Shape.HalfExtent.Z : Shape.HalfHeight;
	const double Radius = Shape.ShapeType == ECollisionShape::Box ? FMath::Max(Shape.HalfExtent.X, Shape.HalfExtent.Y) : Shape.Radius;
	// A capsule of half height 88 and radius 34 gives 54: the segment runs 54 up and down from
	// Location, and inflating it by 34 reaches 88 again. The clamp covers shapes no taller than
	// they are wide.
	const double Segment = FMath::Max(HalfHeight - Radius, 0.0);
	const FVector Bottom = Location - FVector(0.0, 0.0, Segment);
	// The small addition keeps the segment from having zero length when Segment is 0.
	const FVector Top = Location + FVector(0.0, 0.0, Segment + UE_KINDA_SMALL_NUMBER);
	// The tested actor is ignored, or its own components would count as blocking it.
	FCollisionQueryParams Params(NAME_None, false, TestActor);
	TArray<FHitResult> Hits;
	// Shrunk slightly, so resting on a floor is not encroaching.
	GatherHits(Hits, Bottom, Top, FMath::Max(Radius - 1.0, 0.0), Root->GetCollisionObjectType(), Params, FCollisionResponseParams(), false);
	return Hits.ContainsByPredicate([](const FHitResult& Hit) { return Hit.bBlockingHit; });
}
