/*
 * Keeps the world's list of player states and a clock that clients can read as server time. The
 * server copies its world time into a replicated property on a repeating timer. A client turns the
 * received value into an offset from its own clock, which GetServerWorldTimeSeconds then adds.
 * HandleBeginPlay marks play as begun and starts it through the world settings.
 */
#include "GameFramework/GameStateBase.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/WorldSettings.h"
#include "Net/UnrealNetwork.h"
#include "TimerManager.h"

AGameStateBase::AGameStateBase(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bHidden = true;
	bReplicates = true;
}

void AGameStateBase::GetLifetimeReplicatedProps(TArray<FLifetimeProperty>& OutLifetimeProps) const
{
	Super::GetLifetimeReplicatedProps(OutLifetimeProps);
	DOREPLIFETIME(AGameStateBase, bReplicatedHasBegunPlay);
	DOREPLIFETIME(AGameStateBase, ReplicatedWorldTimeSecondsDouble);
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
		// A null level yields an empty array, so its pass does nothing.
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
		// A player state can arrive both from its own PostInitializeComponents and from the level
		// scan, and AddUnique keeps one entry for it.
		PlayerArray.AddUnique(PlayerState);
	}
}

void AGameStateBase::RemovePlayerState(APlayerState* PlayerState) { PlayerArray.Remove(PlayerState); }

double AGameStateBase::GetServerWorldTimeSeconds() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetTimeSeconds() + (HasAuthority() ? 0.0 : ServerWorldTimeSecondsDelta) : 0.0;
}

void AGameStateBase::BeginPlay()
{
	Super::BeginPlay();
	UWorld* World = GetWorld();
	if (World && HasAuthority() && World->GetNetMode() != NM_Standalone && ServerWorldTimeSecondsUpdateFrequency > 0.0f)
	{
		World->GetTimerManager().SetTimer(TimerHandle_UpdateServerTimeSeconds, this, &AGameStateBase::UpdateServerTimeSeconds,
			ServerWorldTimeSecondsUpdateFrequency, true);
	}
}

void AGameStateBase::UpdateServerTimeSeconds()
{
	if (const UWorld* World = GetWorld())
	{
		ReplicatedWorldTimeSecondsDouble = World->GetTimeSeconds();
	}
}

void AGameStateBase::PostNetReceive()
{
	Super::PostNetReceive();
	// Zero counts as no server time yet and leaves the delta alone.
	if (const UWorld* World = GetWorld(); World && ReplicatedWorldTimeSecondsDouble > 0.0)
	{
		// A received 100 against a local clock of 40 gives a delta of 60, so at local time 45 the
		// getter returns 105.
		ServerWorldTimeSecondsDelta = ReplicatedWorldTimeSecondsDouble - World->GetTimeSeconds();
	}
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
