/*
 * Sets up a post process volume that starts bounded and hidden, with a bare scene component for
 * its transform.
 */
#include "Engine/PostProcessVolume.h"
#include "Components/SceneComponent.h"

APostProcessVolume::APostProcessVolume(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bUnbound(false)
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	bHidden = true;
}
