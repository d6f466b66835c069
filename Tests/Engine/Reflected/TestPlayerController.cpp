/*
 * Logs the controller's ticks and start of play after the base class has run, under the fixed name
 * Controller, so that tests can place them among other events.
 */
#include "TestPlayerController.h"
#include "EngineTestLog.h"

ATestPlayerController::ATestPlayerController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void ATestPlayerController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	EngineTestLog::Add(TEXT("Tick:Controller"));
}

void ATestPlayerController::BeginPlay()
{
	Super::BeginPlay();
	EngineTestLog::Add(TEXT("BeginPlay:Controller"));
}
