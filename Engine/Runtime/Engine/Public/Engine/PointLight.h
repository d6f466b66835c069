/*
 * Makes a point light placeable by pairing an actor with a light component that other code may
 * access directly.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "PointLight.generated.h"

class UPointLightComponent;

// A point light placed in a level.
UCLASS()
class APointLight : public AActor
{
	GENERATED_BODY()

public:
	APointLight(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UPointLightComponent> PointLightComponent;
};
