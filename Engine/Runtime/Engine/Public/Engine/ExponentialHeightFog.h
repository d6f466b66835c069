/*
 * Wraps a height fog component in an actor so that fog can be placed, with outside code reaching
 * the component through a read-only accessor.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "ExponentialHeightFog.generated.h"

class UExponentialHeightFogComponent;

// Height fog placed in a world.
UCLASS()
class AExponentialHeightFog : public AActor
{
	GENERATED_BODY()

public:
	AExponentialHeightFog(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UExponentialHeightFogComponent* GetComponent() const { return Component; }

private:
	UPROPERTY()
	TObjectPtr<UExponentialHeightFogComponent> Component;
};
