#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

// The screen every map load shows: the engine's movie player displays a widget built here for at
// least 0.8 s and until the load is done. Installed by the online services for the game
// instance's life.
namespace QIRNLoadingScreen
{
	constexpr int32 NumLoadingTips = 15;
	extern const TCHAR* const LoadingTips[NumLoadingTips];

	// The tip for a value of the C runtime's generator: its low 15 bits scaled onto the table.
	int32 TipIndexFor(int32 RandomValue);
	// A tip chosen at random.
	const TCHAR* ChooseTip();

	// Binds OnPreLoadMap to the engine's pre-load-map event, once.
	void Install();
	// Removes that binding, if there is one.
	void Uninstall();
	// Before each map load: the movie player's loading screen (when the UI application runs).
	void OnPreLoadMap(const FString& MapName);
	TSharedRef<SWidget> MakeWidget();
}
