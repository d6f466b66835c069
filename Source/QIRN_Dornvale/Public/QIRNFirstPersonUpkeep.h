#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class APawn;
class APlayerController;

// Keeps the shooter template pawn's first-person set-up the way the game needs it, against content
// that changes it (a death sequence, a weapon pick-up): the HUD runs both passes every frame for
// its owning player.
class FQIRNFirstPersonUpkeep
{
public:
	// Takes the template's weapon key bindings off the player's local player (also during the
	// walkthrough), and keeps a living pawn on its first-person cameras and its weapon's
	// first-person animation.
	static void MaintainPawnSetup(APlayerController* Player);

	// For a living pawn while the walkthrough is off: levels a newly possessed pawn's view, clears
	// its death view, and keeps its and its weapons' meshes drawn in first-person or world space,
	// with four render-state refreshes after every change of weapon or pawn.
	void MaintainFirstPersonView(APlayerController* Player);

private:
	TWeakObjectPtr<APawn> LastPawn;
	TWeakObjectPtr<AActor> LastWeapon;
	double NextViewFixTime = 0.0;
	int32 ViewFixPasses = 0;
};
