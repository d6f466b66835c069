/*
 * Holds a static mesh and starts with the BlockAll profile. Setting another mesh marks the render
 * state dirty; setting the same one returns false.
 */
#include "Components/StaticMeshComponent.h"

#include "Engine/StaticMesh.h"

UStaticMeshComponent::UStaticMeshComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetCollisionProfileName(FName(TEXT("BlockAll")));
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	return true;
}
