/*
 * Finds where a segment first meets a box, sphere or capsule, as a fraction of its length. Each
 * test first handles a start inside the shape, then looks for the entry point. Boxes and capsules
 * are tested in their local space and the normal is rotated back. Transform scale is ignored
 * there, so sizes must come in already scaled. OutHit is written only when a test returns true.
 */
#include "Collision/CollisionGeometry.h"

namespace CollisionGeometry
{
namespace
{
// Points back along the segment; a segment of zero length gives a zero vector.
FVector AgainstSegment(const FVector& Start, const FVector& End)
{
	return (Start - End).GetSafeNormal();
}

// The smaller root of A t^2 + 2 B t + C = 0 in [0, 1], when there is one.
bool FirstRoot(double A, double B, double C, double& OutT)
{
	// A is the squared length of the movement, so a segment that hardly moves is rejected before
	// the division by A.
	if (A <= UE_SMALL_NUMBER)
	{
		return false;
	}
	const double Disc = B * B - A * C;
	if (Disc < 0.0)
	{
		return false;
	}
	// Starting 5 before the centre of a sphere of radius 1 and moving 10 towards it gives A 100, B
	// -50, C 24. Disc is 100 and T is (50 - 10) / 100 = 0.4, the near side. The larger root would
	// be the exit.
	const double T = (-B - FMath::Sqrt(Disc)) / A;
	if (T < 0.0 || T > 1.0)
	{
		return false;
	}
	OutT = T;
	return true;
}
}

bool SegmentBox(const FVector& Start, const FVector& End, const FTransform& Box, const FVector& Extent, double Inflate, FSegmentHit& OutHit)
{
	const FVector LocalStart = Box.InverseTransformPositionNoScale(Start);
	const FVector LocalEnd = Box.InverseTransformPositionNoScale(End);
	const FVector Half = Extent + FVector(Inflate);
	const FVector Delta = LocalEnd - LocalStart;

	if (FMath::Abs(LocalStart.X) <= Half.X && FMath::Abs(LocalStart.Y) <= Half.Y && FMath::Abs(LocalStart.Z) <= Half.Z)
	{
		OutHit.Time = 0.0;
		OutHit.Normal = AgainstSegment(Start, End);
		OutHit.bStartInside = true;
		return true;
	}

	double Enter = 0.0;
	double Exit = 1.0;
	int32 EnterAxis = -1;
	double EnterSign = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double S = LocalStart[Axis];
		const double D = Delta[Axis];
		const double H = Half[Axis];
		// A segment parallel to this pair of faces never crosses them: it either misses the box or
		// is not limited by this axis.
		if (FMath::Abs(D) < UE_SMALL_NUMBER)
		{
			if (S < -H || S > H)
			{
				return false;
			}
			continue;
		}
		// With S -5, D 10 and H 1 the faces are crossed at 0.4 and 0.6, entering through the
		// negative face. Moving the other way yields the times in reverse, hence the swap and the
		// positive sign.
		double T0 = (-H - S) / D;
		double T1 = (H - S) / D;
		double Sign = -1.0;
		if (T0 > T1)
		{
			Swap(T0, T1);
			Sign = 1.0;
		}
		if (T0 > Enter)
		{
			Enter = T0;
			EnterAxis = Axis;
			EnterSign = Sign;
		}
		// The segment is inside the box only while it is between the faces on all three axes, so
		// the latest entry and the earliest exit count.
		Exit = FMath::Min(Exit, T1);
		if (Enter > Exit)
		{
			return false;
		}
	}
	// EnterAxis is used as an index below, so a hit needs an axis that was really entered.
	if (EnterAxis < 0)
	{
		return false;
	}
	FVector LocalNormal;
	LocalNormal[EnterAxis] = EnterSign;
	OutHit.Time = Enter;
	OutHit.Normal = Box.TransformVectorNoScale(LocalNormal);
	OutHit.bStartInside = false;
	return true;
}

bool SegmentSphere(const FVector& Start, const FVector& End, const FVector& Center, double Radius, FSegmentHit& OutHit)
{
	const FVector Offset = Start - Center;
	const double C = Offset.SizeSquared() - Radius * Radius;
	if (C <= 0.0)
	{
		OutHit.Time = 0.0;
		OutHit.Normal = AgainstSegment(Start, End);
		OutHit.bStartInside = true;
		return true;
	}
	const FVector Delta = End - Start;
	double T = 0.0;
	if (!FirstRoot(Delta.SizeSquared(), Offset | Delta, C, T))
	{
		return false;
	}
	OutHit.Time = T;
	OutHit.Normal = (Start + Delta * T - Center).GetSafeNormal();
	OutHit.bStartInside = false;
	return true;
}

bool SegmentCapsule(const FVector& Start, const FVector& End, const FTransform& Capsule, double Radius, double HalfHeight, FSegmentHit& OutHit)
{
	const FVector LocalStart = Capsule.InverseTransformPositionNoScale(Start);
	const FVector LocalEnd = Capsule.InverseTransformPositionNoScale(End);
	// HalfHeight includes the hemispheres: radius 34 and half height 88 leave 54 on each side of
	// the centre. A half height below the radius leaves 0, a sphere.
	const double Segment = FMath::Max(HalfHeight - Radius, 0.0);

	bool bHit = false;
	FSegmentHit Best;
	// The cylinder between the hemispheres.
	{
		const FVector Delta = LocalEnd - LocalStart;
		const double A = Delta.X * Delta.X + Delta.Y * Delta.Y;
		const double B = LocalStart.X * Delta.X + LocalStart.Y * Delta.Y;
		const double C = LocalStart.X * LocalStart.X + LocalStart.Y * LocalStart.Y - Radius * Radius;
		if (C <= 0.0 && FMath::Abs(LocalStart.Z) <= Segment)
		{
			OutHit.Time = 0.0;
			OutHit.Normal = AgainstSegment(Start, End);
			OutHit.bStartInside = true;
			return true;
		}
		double T = 0.0;
		// A start within the endless cylinder but beyond its straight part can enter only through
		// a hemisphere, so the side is not tested then.
		if (C > 0.0 && FirstRoot(A, B, C, T))
		{
			const FVector Point = LocalStart + Delta * T;
			// Beyond the straight part the cylinder is not the surface; the hemispheres decide
			// there.
			if (FMath::Abs(Point.Z) <= Segment)
			{
				bHit = true;
				Best.Time = T;
				Best.Normal = Capsule.TransformVectorNoScale(FVector(Point.X, Point.Y, 0.0).GetSafeNormal());
			}
		}
	}
	// The hemispheres.
	for (const double Z : {Segment, -Segment})
	{
		FSegmentHit Cap;
		// The sphere is tested in local space, so its normal still has to be rotated to world
		// space.
		if (SegmentSphere(LocalStart, LocalEnd, FVector(0.0, 0.0, Z), Radius, Cap))
		{
			if (Cap.bStartInside)
			{
				OutHit.Time = 0.0;
				OutHit.Normal = AgainstSegment(Start, End);
				OutHit.bStartInside = true;
				return true;
			}
			if (!bHit || Cap.Time < Best.Time)
			{
				bHit = true;
				Best.Time = Cap.Time;
				Best.Normal = Capsule.TransformVectorNoScale(Cap.Normal);
			}
		}
	}
	if (bHit)
	{
		OutHit = Best;
	}
	return bHit;
}
}
