/*
 * Defines the constructors of the effect component base and the particle component, both only
 * forwarding.
 */
#include "Particles/ParticleSystemComponent.h"

UFXSystemComponent::UFXSystemComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UParticleSystemComponent::UParticleSystemComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
