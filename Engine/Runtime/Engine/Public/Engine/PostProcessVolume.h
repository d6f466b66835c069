#pragma once

#include "CoreMinimal.h"
#include "Engine/Scene.h"
#include "GameFramework/Actor.h"
#include "PostProcessVolume.generated.h"

// Post-process settings for views inside the volume, or for every view when unbound. Headless,
// the settings are recorded, not applied.
UCLASS()
class APostProcessVolume : public AActor
{
	GENERATED_BODY()

public:
	APostProcessVolume(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	FPostProcessSettings Settings;

	// Applies everywhere, whatever the volume's bounds.
	UPROPERTY()
	uint8 bUnbound : 1;
};
