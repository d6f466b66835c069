#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "TestGameMode.generated.h"

// A game mode with the test controller and character that logs the steps of a map's start.
UCLASS()
class ATestGameMode : public AGameModeBase
{
	GENERATED_BODY()

public:
	ATestGameMode(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage) override;
	FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
		const FString& Portal = TEXT("")) override;
	void PostLogin(APlayerController* NewPlayer) override;
	void StartPlay() override;

protected:
	void BeginPlay() override;
};
