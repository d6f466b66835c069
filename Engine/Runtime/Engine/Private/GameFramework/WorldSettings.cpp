/*
 * Starts play once for the whole world by dispatching BeginPlay to every initialized actor in its
 * levels. The world's bBegunPlay flag turns later calls away.
 */
#include "GameFramework/WorldSettings.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerState.h"

AWorldSettings::AWorldSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void AWorldSettings::NotifyBeginPlay()
{
	UWorld* World = GetWorld();
	if (!World || World->bBegunPlay)
	{
		return;
	}
	// Set before the dispatch, so a nested call from an actor's BeginPlay returns at once.
	World->bBegunPlay = true;
	for (ULevel* Level : TArray<TObjectPtr<ULevel>>(World->GetLevels()))
	{
		if (!Level)
		{
			continue;
		}
		// Loops over a copy, because BeginPlay may spawn or destroy actors and change the level's
		// own array during the loop.
		for (AActor* Actor : TArray<TObjectPtr<AActor>>(Level->Actors))
		{
			if (Actor && Actor->IsActorInitialized())
			{
				Actor->DispatchBeginPlay();
			}
		}
	}
}
