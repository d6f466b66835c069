#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "ParticleSystemComponent.generated.h"

// The base of the components that play particle effects. Headless, an effect is its component's
// place and visibility.
UCLASS(Abstract)
class UFXSystemComponent : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UFXSystemComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};

// A component playing a particle system.
UCLASS()
class UParticleSystemComponent : public UFXSystemComponent
{
	GENERATED_BODY()

public:
	UParticleSystemComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
