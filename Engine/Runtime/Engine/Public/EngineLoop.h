#pragma once

#include "CoreMinimal.h"

DECLARE_MULTICAST_DELEGATE_OneParam(FEngineLoopStage, float /* DeltaSeconds */);

// Runs the engine one frame at a time with a given step, in the engine's order: input
// pre-processing, the core ticker (which also pumps HTTP and websockets), the worlds (tick groups,
// timers), the tickable objects, the widgets, then the end of the frame (deferred destruction and
// travel).
class FEngineLoop
{
public:
	FEngineLoop() = default;
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;
	~FEngineLoop();

	// Creates GEngine, the game instance with its subsystems and the local player, then opens the
	// map (the default map when empty). False when no map could be opened; the engine is left
	// running for Exit.
	bool Init(const FString& InitialMap = FString());
	// One frame of DeltaSeconds.
	void Tick(float DeltaSeconds);
	// Shuts the game instance down, tears the world down, destroys the engine and unloads modules.
	void Exit();

	int64 GetFrameCount() const { return FrameCount; }
	bool IsInitialized() const { return bInitialized; }

	// Run in each frame before the core ticker (input pre-processors) and after the tickable
	// objects (widgets), by the modules that own those stages.
	static FEngineLoopStage& OnInputStage();
	static FEngineLoopStage& OnWidgetStage();

private:
	int64 FrameCount = 0;
	bool bInitialized = false;
};
