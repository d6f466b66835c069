/*
 * Makes the engine use the test controller and character, and logs the stages of a map's start so
 * that tests can compare their order. Most overrides log after the base call, so events raised
 * inside that call come first in the log.
 */
#include "TestGameMode.h"
#include "EngineTestLog.h"
#include "TestCharacter.h"
#include "TestPlayerController.h"

ATestGameMode::ATestGameMode(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PlayerControllerClass = ATestPlayerController::StaticClass();
	DefaultPawnClass = ATestCharacter::StaticClass();
}

void ATestGameMode::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	Super::InitGame(MapName, Options, ErrorMessage);
	EngineTestLog::Add(TEXT("InitGame:") + MapName);
}

FString ATestGameMode::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId, const FString& Options, const FString& Portal)
{
	// Logged before the base call, so the line marks when the player's setup begins, not when it
	// is done.
	EngineTestLog::Add(TEXT("InitNewPlayer"));
	return Super::InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
}

void ATestGameMode::PostLogin(APlayerController* NewPlayer)
{
	Super::PostLogin(NewPlayer);
	EngineTestLog::Add(TEXT("PostLogin"));
}

void ATestGameMode::StartPlay()
{
	Super::StartPlay();
	EngineTestLog::Add(TEXT("StartPlay"));
}

void ATestGameMode::BeginPlay()
{
	Super::BeginPlay();
	EngineTestLog::Add(TEXT("BeginPlay:GameMode"));
}
