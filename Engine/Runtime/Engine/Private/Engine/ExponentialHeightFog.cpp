/*
 * Builds the fog actor around one default height fog component, which doubles as its root.
 */
#include "Engine/ExponentialHeightFog.h"
#include "Components/ExponentialHeightFogComponent.h"

AExponentialHeightFog::AExponentialHeightFog(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Component = CreateDefaultSubobject<UExponentialHeightFogComponent>(FName(TEXT("HeightFogComponent0")));
	RootComponent = Component;
}
