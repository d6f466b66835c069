/*
 * Gives a player's controller to callers, optionally limited to one world.
 */
#include "Engine/Player.h"
#include "GameFramework/PlayerController.h"

UPlayer::UPlayer(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

APlayerController* UPlayer::GetPlayerController(const UWorld* InWorld) const
{
	// Without a world the controller is returned wherever it lives.
	if (!PlayerController || (InWorld && PlayerController->GetWorld() != InWorld))
	{
		return nullptr;
	}
	return PlayerController;
}
