#include "GameFramework/GameStateBase.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Net/UnrealNetwork.h"

AGameStateBase::AGameStateBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bHidden = true;
	bReplicates = true;
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AGameStateBase, bReplicatedHasBegunPlay);
}

void AGameStateBase::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	World->SetGameState(this);
	// Player states made before the game state join it now.
	for (ULevel* Level : World->GetLevels())
	{
		for (AActor* Actor : Level ? Level->Actors : TArray<TObjectPtr<AActor>>())
		{
			if (APlayerState* PlayerState = Cast<APlayerState>(Actor); PlayerState && !PlayerState->IsPendingKillPending())
			{
				AddPlayerState(PlayerState);
			}
		}
	}
}

void AGameStateBase::AddPlayerState(APlayerState* PlayerState)
{
	if (PlayerState)
	{
		PlayerArray.AddUnique(PlayerState);
	}
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState) { PlayerArray.Remove(PlayerState); }

double AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() : 0.0;
}

void AGameStateBase::HandleBeginPlay()
{
	bReplicatedHasBegunPlay = true;
	const UWorld* World = GetWorld();
	if (AWorldSettings* Settings = World ? World->GetWorldSettings() : nullptr)
	{
		Settings->NotifyBeginPlay();
	}
}
