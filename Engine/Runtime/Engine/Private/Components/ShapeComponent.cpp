/*
 * Constructs shape components with OverlapAllDynamic as their initial collision profile.
 */
#include "Components/ShapeComponent.h"

UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}
