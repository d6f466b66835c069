/*
 * Builds a spot light actor with its light component as the root, so actor and light share one
 * transform.
 */
#include "Engine/SpotLight.h"
#include "Components/SpotLightComponent.h"

ASpotLight::ASpotLight(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SpotLightComponent = CreateDefaultSubobject<USpotLightComponent>(FName(TEXT("LightComponent0")));
	RootComponent = SpotLightComponent;
}
