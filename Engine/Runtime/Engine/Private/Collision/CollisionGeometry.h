#pragma once

#include "CoreMinimal.h"

// Where a segment first meets a shape: Time along the segment in [0, 1] and the outward normal
// there. bStartInside when the segment starts within the shape (Time 0, normal against the
// segment's direction).
struct FSegmentHit
{
	double Time = 1.0;
	FVector Normal;
	bool bStartInside = false;
};

// Segment tests against oriented shapes; Inflate grows each shape by a sphere's radius for sweeps.
namespace CollisionGeometry
{
bool SegmentBox(const FVector& Start, const FVector& End, const FTransform& Box, const FVector& Extent, double Inflate, FSegmentHit& OutHit);
bool SegmentSphere(const FVector& Start, const FVector& End, const FVector& Center, double Radius, FSegmentHit& OutHit);
// A capsule along the transform's up axis; HalfHeight includes the hemispheres.
bool SegmentCapsule(const FVector& Start, const FVector& End, const FTransform& Capsule, double Radius, double HalfHeight, FSegmentHit& OutHit);
}
