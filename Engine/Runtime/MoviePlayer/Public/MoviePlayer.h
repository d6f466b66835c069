#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

enum EMoviePlaybackType : uint8
{
	MT_Normal,
	MT_Looped,
	MT_LoadingLoop,
};

// What a loading screen shows and for how long: a widget (or movies), at least the minimum time
// (none when negative) and, with auto-complete, until the load is done.
struct FLoadingScreenAttributes
{
	bool IsValid() const { return WidgetLoadingScreen.IsValid() || MoviePaths.Num() > 0; }

	TSharedPtr<SWidget> WidgetLoadingScreen;
	TArray<FString> MoviePaths;
	float MinimumLoadingScreenDisplayTime = -1.0f;
	bool bAutoCompleteWhenLoadingCompletes = true;
	bool bMoviesAreSkippable = true;
	bool bWaitForManualStop = false;
	bool bAllowInEarlyStartup = false;
	bool bAllowEngineTick = false;
	EMoviePlaybackType PlaybackType = MT_Normal;
};

// One loading screen the movie player showed: the widget and how long it has been up (game-frame
// seconds), while it still is and after.
struct FShownLoadingScreen
{
	TWeakPtr<SWidget> Widget;
	float ShownSeconds = 0.0f;
	bool bShowing = true;
};

// The engine's movie player. A loading screen set up while a map loads (from the pre-load-map
// event) shows over everything in the viewport from then on; with auto-complete it goes once the
// load is done and it has been up for its minimum time, otherwise when stopped. Headless, the
// world goes on ticking underneath and time is counted in game frames.
class IGameMoviePlayer
{
public:
	virtual ~IGameMoviePlayer() = default;

	virtual void SetupLoadingScreen(const FLoadingScreenAttributes& InLoadingScreenAttributes) = 0;
	virtual bool IsMovieCurrentlyPlaying() const = 0;
	virtual void StopMovie() = 0;
	// Every loading screen shown in this process, oldest first.
	virtual const TArray<FShownLoadingScreen>& GetShownLoadingScreens() const = 0;
};

IGameMoviePlayer* GetMoviePlayer();
