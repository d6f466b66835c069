#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundBase.h"
#include "SoundWave.generated.h"

// A sound asset of recorded samples. The layer keeps no samples: only what playing needs.
UCLASS()
class USoundWave : public USoundBase
{
	GENERATED_BODY()

public:
	USoundWave(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Plays until stopped instead of once.
	UPROPERTY()
	uint8 bLooping : 1;

	bool IsLooping() const override { return bLooping; }
};
