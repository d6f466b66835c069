#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "WorldSettings.generated.h"

class AGameModeBase;
class APlayerState;

// The settings actor of a world: the map's game mode and who paused the game.
UCLASS()
class AWorldSettings : public AActor
{
	GENERATED_BODY()

public:
	AWorldSettings(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The map's game mode; none lets the configuration decide.
	UPROPERTY()
	TSubclassOf<AGameModeBase> DefaultGameMode;

	APlayerState* GetPauserPlayerState() const { return PauserPlayerState; }
	void SetPauserPlayerState(APlayerState* NewPauserPlayerState) { PauserPlayerState = NewPauserPlayerState; }

	// Begins play of the world's actors, once.
	void NotifyBeginPlay();

private:
	UPROPERTY()
	TObjectPtr<APlayerState> PauserPlayerState;
};
