/*
 * Builds a point light actor with its light component as the root, so actor and light share one
 * transform.
 */
#include "Engine/PointLight.h"
#include "Components/PointLightComponent.h"

APointLight::APointLight(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PointLightComponent = CreateDefaultSubobject<UPointLightComponent>(FName(TEXT("LightComponent0")));
	RootComponent = PointLightComponent;
}
