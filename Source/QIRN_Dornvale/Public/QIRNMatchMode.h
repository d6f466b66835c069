#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "QIRNMatchMode.generated.h"

// The game mode of a crossplay match's map: the soldier with the match controller, placed at the
// map's first player start; the match service learns when the world has started play.
UCLASS()
class AQIRNMatchMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	AQIRNMatchMode(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The first player start of the world, else the engine's choice.
	AActor* ChoosePlayerStart_Implementation(AController* Player) override;
	void StartPlay() override;
};
