/*
 * Sets up an actor whose root is a camera component with a constrained aspect ratio.
 */
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"

ACameraActor::ACameraActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	CameraComponent = CreateDefaultSubobject<UCameraComponent>(FName(TEXT("CameraComponent")));
	CameraComponent->bConstrainAspectRatio = true;
	RootComponent = CameraComponent;
}
