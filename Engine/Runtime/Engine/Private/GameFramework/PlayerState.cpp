/*
 * Replicates a player's score, id, name and flags, and keeps itself listed in the game state while
 * it is in play. It joins the list once its components are initialized and leaves it in EndPlay.
 */
#include "GameFramework/PlayerState.h"
#include "Net/UnrealNetwork.h"
#include "Engine/World.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"

APlayerState::APlayerState(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bIsABot(false), bIsSpectator(false)
{
	bHidden = true;
	bReplicates = true;
}

void APlayerState::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(APlayerState, Score);
	DOREPLIFETIME(APlayerState, PlayerId);
	DOREPLIFETIME(APlayerState, bIsABot);
	DOREPLIFETIME(APlayerState, bIsSpectator);
	DOREPLIFETIME(APlayerState, PlayerNamePrivate);
}

// The owner is the controller; an owner that is not a player controller gives null.
APlayerController* APlayerState::GetPlayerController() const { return Cast<APlayerController>(GetOwner()); }

void APlayerState::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	const UWorld* World = GetWorld();
	// With no game state yet, joining is left to the game state, which scans the levels for player
	// states when it initializes.
	if (AGameStateBase* GameState = World ? World->GetGameState() : nullptr)
	{
		GameState->AddPlayerState(this);
	}
}

void APlayerState::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	const UWorld* World = GetWorld();
	if (AGameStateBase* GameState = World ? World->GetGameState() : nullptr)
	{
		GameState->RemovePlayerState(this);
	}
	Super::EndPlay(EndPlayReason);
}
