/*
 * Holds a capsule's size and supplies its scaled collision shape.
 */
#include "Components/CapsuleComponent.h"

UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	// The half height includes the hemispheres and so cannot be below the radius: sizes 50 and 20
	// become 50 and 50.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector Scale = GetComponentScale();
	// The smaller horizontal scale keeps the cross-section round: radius 34 at scale 2 by 0.5
	// gives 17.
	return CapsuleRadius * static_cast<float>(FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y)));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * static_cast<float>(FMath::Abs(GetComponentScale().Z)); }

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeCapsule(GetScaledCapsuleRadius() + Inflation, GetScaledCapsuleHalfHeight() + Inflation);
}
