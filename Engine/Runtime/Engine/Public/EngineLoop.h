#pragma once

#include "CoreMinimal.h"
#include "InputScript.h"

class UClass;

DECLARE_MULTICAST_DELEGATE_OneParam(FEngineLoopStage, float /* DeltaSeconds */);
DECLARE_MULTICAST_DELEGATE_OneParam(FEngineLoopScreenshot, const FString& /* Filename */);

// The one start-up sequence of the executable and the tests, and the frame loop. PreInit and Init
// start the engine, Tick runs frames in the engine's order (input pre-processing, the core ticker,
// which also pumps HTTP and websockets, the worlds with their tick groups and timers, the tickable
// objects, the widgets, then the end of the frame: deferred destruction and travel), Exit shuts
// it down.
class FEngineLoop
{
public:
	FEngineLoop() = default;
	FEngineLoop(const FEngineLoop&) = delete;
	FEngineLoop& operator=(const FEngineLoop&) = delete;
	~FEngineLoop();

	// The command line (the project folder from -project=, else found by FPaths; -Frames=N,
	// -Seconds=S, -Unpaced and -AudioLog for the executable's frames; -ResX= and -ResY= for the
	// viewport, -Screenshot=Folder with -ScreenshotEvery=S for pictures, -InputScript=File for input
	// played at its times of frame time, its faults printed), the configuration, the
	// modules (newly loaded script types, the UI module, then the game module's start-up) and the
	// content the configuration names (sound manifests, content assets, content classes). 0 on
	// success.
	int32 PreInit(const TCHAR* CmdLine);
	// Creates GEngine (its viewport of -ResX x -ResY), the game instance with its subsystems and
	// the local player, then opens the
	// first map: the command line's first argument when it is not an option (a map, possibly with
	// travel options), else the default map. 0 when a map opened, else 1; the engine is left
	// running for Exit either way.
	int32 Init();
	// One frame of the executable: the fixed step of FApp::GetFixedDeltaTime(), paced to real
	// time unless -Unpaced. When -Frames frames have run or -Seconds of real time have passed it
	// runs no frame and asks the engine to exit instead.
	void Tick();
	// One frame of DeltaSeconds, unpaced.
	void Tick(float DeltaSeconds);
	// With -Screenshot, pictures the last frame; then shuts the game instance down, tears the
	// world down, destroys the engine, unregisters the content classes and assets and unloads
	// modules.
	void Exit();

	int64 GetFrameCount() const { return FrameCount; }
	bool IsInitialized() const { return bInitialized; }

	// Run in each frame before the core ticker (input pre-processors) and after the tickable
	// objects (widgets), by the modules that own those stages.
	static FEngineLoopStage& OnInputStage();
	static FEngineLoopStage& OnWidgetStage();
	// Asked for a picture of the last painted frame, written to the file it is given: every
	// -ScreenshotEvery seconds of frame time after the widget stage, and once at Exit.
	static FEngineLoopScreenshot& OnScreenshotStage();

private:
	int64 FrameCount = 0;
	bool bInitialized = false;
	TArray<UClass*> ContentClasses;
	TArray<FString> ContentAssets;

	// The executable's limits and pacing.
	int32 MaxFrames = 0;
	double MaxSeconds = 0.0;
	bool bUnpaced = false;
	double StartSeconds = -1.0;
	double NextFrameSeconds = 0.0;

	// The viewport and the pictures.
	FIntPoint Resolution = FIntPoint(1920, 1080);
	FString ScreenshotFolder;
	double ScreenshotEvery = 0.0;
	double ScreenshotClock = 0.0;
	int32 ScreenshotCount = 0;

	// The input played from -InputScript, on the clock of the frames' times.
	FInputScript InputScript;
	double InputClock = 0.0;

	void TakeScreenshot(const FString& Name);
};
