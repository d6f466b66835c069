/*
 * Builds the actor around a skeletal mesh component, which is also its root and so carries its
 * transform.
 */
#include "Animation/SkeletalMeshActor.h"

#include "Components/SkeletalMeshComponent.h"

ASkeletalMeshActor::ASkeletalMeshActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SkeletalMeshComponent = CreateDefaultSubobject<USkeletalMeshComponent>(TEXT("SkeletalMeshComponent0"));
	RootComponent = SkeletalMeshComponent;
}
