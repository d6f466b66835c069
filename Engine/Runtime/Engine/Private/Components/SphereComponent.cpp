/*
 * Gives the sphere's scaled radius and collision shape. Inflation is added after scaling: radius
 * 10 at scale (2, 3, 4) with inflation 1 gives 10 * 2 + 1 = 21.
 */
#include "Components/SphereComponent.h"

USphereComponent::USphereComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

float USphereComponent::GetScaledSphereRadius() const
{
	return SphereRadius * static_cast<float>(GetComponentScale().GetAbsMin());
}

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeSphere(GetScaledSphereRadius() + Inflation);
}
