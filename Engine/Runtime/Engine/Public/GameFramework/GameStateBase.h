#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameStateBase.generated.h"

class AGameModeBase;
class APlayerState;

// The state of the game every player sees: the players and the server's clock.
UCLASS()
class AGameStateBase : public AActor
{
	GENERATED_BODY()

public:
	AGameStateBase(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TArray<TObjectPtr<APlayerState>> PlayerArray;

	UPROPERTY()
	TSubclassOf<AGameModeBase> GameModeClass;

	UPROPERTY()
	TObjectPtr<AGameModeBase> AuthorityGameMode;

	virtual void AddPlayerState(APlayerState* PlayerState);
	virtual void RemovePlayerState(APlayerState* PlayerState);
	// The server's world time (this process is always its own server).
	virtual double GetServerWorldTimeSeconds() const;
	// Begins play of the world, once; the game mode's StartPlay calls it.
	virtual void HandleBeginPlay();
	bool HasBegunPlay() const { return bReplicatedHasBegunPlay; }
	virtual bool HasMatchStarted() const { return bReplicatedHasBegunPlay; }

	void PostInitializeComponents() override;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
	UPROPERTY()
	bool bReplicatedHasBegunPlay = false;
};
