#pragma once

#include "CoreMinimal.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameModeBase.h"
#include "NetTestPawn.generated.h"

class UQIRNNetRelay;

// A player's pawn that carries a net relay, as the content's pawns do, and a Blueprint-callable
// function of a class outside the game module.
UCLASS()
class ANetTestPawn : public ADefaultPawn
{
	GENERATED_BODY()

public:
	ANetTestPawn(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UQIRNNetRelay> Relay;

	UFUNCTION(BlueprintCallable)
	void NativePoke(float Amount) { Pokes.Add(Amount); }

	TArray<float> Pokes;
};

// The game mode of the replication tests: players get the relay pawn.
UCLASS()
class ANetTestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ANetTestGameMode(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
