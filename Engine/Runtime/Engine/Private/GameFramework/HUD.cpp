/*
 * Sets a HUD actor's defaults and finds its pawn through the owning player controller.
 */
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bShowHUD(true)
{
	PrimaryActorTick.bTickEvenWhenPaused = true;
	bHidden = true;
}

APawn* AHUD::GetOwningPawn() const { return PlayerOwner ? PlayerOwner->GetPawn() : nullptr; }
