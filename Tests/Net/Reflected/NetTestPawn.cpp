/*
 * Gives each test pawn its relay and makes that pawn the one the game mode spawns for players.
 */
#include "NetTestPawn.h"
#include "QIRNNetRelay.h"

ANetTestPawn::ANetTestPawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Relay = CreateDefaultSubobject<UQIRNNetRelay>(TEXT("Relay"));
}

ANetTestGameMode::ANetTestGameMode(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	DefaultPawnClass = ANetTestPawn::StaticClass();
}
