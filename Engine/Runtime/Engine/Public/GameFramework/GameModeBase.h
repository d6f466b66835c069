#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "GameFramework/OnlineReplStructs.h"
#include "GameModeBase.generated.h"

class AController;
class AGameStateBase;
class AHUD;
class APawn;
class APlayerController;
class APlayerState;
class UPlayer;

DECLARE_DELEGATE_RetVal(bool, FCanUnpause);

// The rules of a map, on the server only: the classes of the framework actors, logging players in,
// choosing where they start, spawning and possessing their pawns, and pausing.
UCLASS()
class AGameModeBase : public AActor
{
	GENERATED_BODY()

public:
	AGameModeBase(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TSubclassOf<AGameStateBase> GameStateClass;
	UPROPERTY()
	TSubclassOf<APlayerController> PlayerControllerClass;
	UPROPERTY()
	TSubclassOf<APlayerState> PlayerStateClass;
	UPROPERTY()
	TSubclassOf<APawn> DefaultPawnClass;
	UPROPERTY()
	TSubclassOf<AHUD> HUDClass;
	UPROPERTY()
	FString DefaultPlayerName;
	// The travel options the map was opened with ("?game=...?Name=...").
	UPROPERTY()
	FString OptionsString;
	UPROPERTY()
	TObjectPtr<AGameStateBase> GameState;

	// Called before any actor of the map begins play.
	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	// Spawns the game state of GameStateClass.
	virtual void InitGameState();
	// After the local players have logged in.
	virtual void StartPlay();
	bool HasMatchStarted() const;

	virtual APlayerController* Login(UPlayer* NewPlayer, ENetRole InRemoteRole, const FString& Portal, const FString& Options,
		const FUniqueNetIdRepl& UniqueId, FString& ErrorMessage);
	virtual APlayerController* SpawnPlayerController(ENetRole InRemoteRole, const FString& Options);
	// Names the player from the "Name" option; returns an error text or "".
	virtual FString InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options,
		const FString& Portal = TEXT(""));
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void Logout(AController* Exiting);
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
	virtual void ChangeName(AController* Controller, const FString& NewName, bool bNameChange);

	// The player start with the tag IncomingName, or ChoosePlayerStart's.
	virtual AActor* FindPlayerStart(AController* Player, const FString& IncomingName = TEXT(""));
	// A native event: calls ChoosePlayerStart_Implementation.
	AActor* ChoosePlayerStart(AController* Player) { return ChoosePlayerStart_Implementation(Player); }
	// The first player start that no pawn stands at, else the first one.
	virtual AActor* ChoosePlayerStart_Implementation(AController* Player);
	virtual bool ShouldSpawnAtStartSpot(AController* Player) { return false; }
	virtual void RestartPlayer(AController* NewPlayer);
	virtual void RestartPlayerAtPlayerStart(AController* NewPlayer, AActor* StartSpot);
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual APawn* SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual bool PlayerCanRestart(APlayerController* Player);

	virtual int32 GetNumPlayers();
	virtual int32 GetNumSpectators() { return 0; }

	// Pauses the world with the controller's player state as pauser.
	virtual bool SetPause(APlayerController* PC, FCanUnpause CanUnpauseDelegate = FCanUnpause());
	virtual bool ClearPause();
	virtual bool AllowPausing(APlayerController* PC = nullptr) { return true; }
	virtual bool IsPaused() const;

	template<class T>
	T* GetGameState() const
	{
		return Cast<T>(GameState);
	}

private:
	int32 NextPlayerId = 256;
};
