#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "SpotLight.generated.h"

class USpotLightComponent;

// A spot light placed in a level, shining along the actor's forward axis.
UCLASS()
class ASpotLight : public AActor
{
	GENERATED_BODY()

public:
	ASpotLight(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<USpotLightComponent> SpotLightComponent;
};
