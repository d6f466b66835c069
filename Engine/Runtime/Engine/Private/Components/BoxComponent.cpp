/*
 * Supplies a box shape from the scaled extent, with Inflation added on each axis.
 */
#include "Components/BoxComponent.h"

UBoxComponent::UBoxComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), BoxExtent(32.0, 32.0, 32.0) {}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
	return FCollisionShape::MakeBox(GetScaledBoxExtent() + FVector(Inflation));
}
