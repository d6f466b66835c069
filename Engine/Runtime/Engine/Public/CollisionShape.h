#pragma once

#include "CoreMinimal.h"

namespace ECollisionShape
{
enum Type : int32
{
	Line,
	Box,
	Sphere,
	Capsule
};
}

// A shape for sweeps: a box by half extent, a sphere by radius, a capsule by radius and half height.
struct FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	FVector HalfExtent;
	float Radius = 0.0f;
	float HalfHeight = 0.0f;

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Box;
		Shape.HalfExtent = BoxHalfExtent;
		return Shape;
	}
	static FCollisionShape MakeSphere(float SphereRadius)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Sphere;
		Shape.Radius = SphereRadius;
		return Shape;
	}
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
	{
		FCollisionShape Shape;
		Shape.ShapeType = ECollisionShape::Capsule;
		Shape.Radius = CapsuleRadius;
		Shape.HalfHeight = FMath::Max(CapsuleHalfHeight, CapsuleRadius);
		return Shape;
	}
	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	// The sphere radius a sweep inflates targets by (boxes and capsules are approximated by their radius).
	float GetSweepRadius() const;
};
