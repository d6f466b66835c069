/*
 * Sets the pawn, controller and HUD classes, starts players at the first player start found, and
 * tells the match object the world is ready after the base class has begun play.
 */
#include "QIRNMatchMode.h"

#include "EngineUtils.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerStart.h"
#include "QIRNMatch.h"
#include "QIRNMatchController.h"
#include "QIRNSoldier.h"

AQIRNMatchMode::AQIRNMatchMode(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	DefaultPawnClass = AQIRNSoldier::StaticClass();
	PlayerControllerClass = AQIRNMatchController::StaticClass();
	HUDClass = AHUD::StaticClass();
}

AActor* AQIRNMatchMode::ChoosePlayerStart_Implementation(AController* Player)
{
	// The first start found is returned at once; with none placed, the base class chooses.
	for (APlayerStart* Start : TActorRange<APlayerStart>(GetWorld()))
	{
		return Start;
	}
	return Super::ChoosePlayerStart_Implementation(Player);
}

void AQIRNMatchMode::StartPlay()
{
	Super::StartPlay();
	if (UQIRNMatch* Match = UQIRNMatch::Get(this))
	{
		Match->OnWorldReady(GetWorld());
	}
}
