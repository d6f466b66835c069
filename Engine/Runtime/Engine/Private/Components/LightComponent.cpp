/*
 * Makes lights stationary unless a later setting changes their mobility.
 */
#include "Components/LightComponent.h"

ULightComponent::ULightComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) { Mobility = EComponentMobility::Stationary; }
