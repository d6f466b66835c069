/*
 * Passes construction on to the base class without further setup.
 */
#include "Components/SpotLightComponent.h"

USpotLightComponent::USpotLightComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
