#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "QIRNMatch.generated.h"

class UWorld;

// The crossplay match service of the game instance: the world its match plays in and the state
// of the local player the match controller reads. Game thread only.
UCLASS()
class UQIRNMatch : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	// The game instance's match service; null without one.
	static UQIRNMatch* Get(const UObject* WorldContextObject);
	// The match service when its match plays in the context object's very world.
	static UQIRNMatch* GetActive(const UObject* WorldContextObject);

	// A world has started play: a pending match now plays in it; without one nothing happens.
	void OnWorldReady(UWorld* World);

	// Ends a running killcam replay.
	void SkipKillcam() { bKillcamPlaying = false; }

	// A match waits for its map's world to start play.
	bool bPending = false;
	bool bOver = false;
	bool bAlive = false;
	bool bKillcamPlaying = false;
	// The room's mode id.
	FString Mode;

private:
	TWeakObjectPtr<UWorld> MatchWorld;
};
