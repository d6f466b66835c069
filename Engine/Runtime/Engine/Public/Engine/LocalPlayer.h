#pragma once

#include "CoreMinimal.h"
#include "Engine/Player.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;

// A player on this machine, owned by the game instance across maps.
UCLASS()
class ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	ULocalPlayer(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<UGameViewportClient> ViewportClient;

	UGameInstance* GetGameInstance() const;
	UWorld* GetWorld() const override;
	// The options this player adds to its login ("?Name=..." when it has a nickname).
	virtual FString GetGameLoginOptions() const { return FString(); }
	// Logs the player into the world through its game mode.
	bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);
};
