#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Engine/TimerHandle.h"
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
	// The server's world time: on a client, its own clock set by the server's last report.
	virtual double GetServerWorldTimeSeconds() const;
	// Seconds between the server's reports of its clock to the clients.
	UPROPERTY()
	float ServerWorldTimeSecondsUpdateFrequency = 0.1f;
	// Begins play of the world, once; the game mode's StartPlay calls it.
	virtual void HandleBeginPlay();
	bool HasBegunPlay() const { return bReplicatedHasBegunPlay; }
	virtual bool HasMatchStarted() const { return bReplicatedHasBegunPlay; }

	void PostInitializeComponents() override;
	void PostNetReceive() override;

protected:
	void BeginPlay() override;
	// The server's world time as last reported to the clients.
	UPROPERTY()
	double ReplicatedWorldTimeSecondsDouble = 0.0;
	// Server time minus this machine's world time, from the last report.
	double ServerWorldTimeSecondsDelta = 0.0;

	void GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const override;

private:
	void UpdateServerTimeSeconds();

	UPROPERTY()
	bool bReplicatedHasBegunPlay = false;
	FTimerHandle TimerHandle_UpdateServerTimeSeconds;
};
