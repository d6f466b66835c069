#pragma once

// What the screen suites share: a game on a plain map (named as the menu map) with the interface sounds registered and
// the audio log empty, a screen of the widget base for its player, and the sounds played.
#include "Audio/AudioLog.h"
#include "Blueprint/GameViewportWidgets.h"
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "MoviePlayer.h"
#include "Sound/SoundWave.h"
#include "TestPrinting.h"
#include "TestUiWidget.h"
#include "UObject/AssetRegistry.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

// The menu map's name: no loading cover comes up over the screens a test shows there. Its set-up's
// menu built in code lies at z-order 50; the screens tests click or type into go at 50 or above, over it.
inline const TCHAR* const UiMap = TEXT("L_QIRN_Menu");

inline FWorldHarness::FOptions UiGameOptions()
{
	FWorldHarness::FOptions Options;
	Options.BeforeInit = []()
	{
		for (const TCHAR* Name : {TEXT("UI_Hover"), TEXT("UI_Click")})
		{
			FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name), USoundWave::StaticClass());
		}
		FAudioLog::Clear();
	};
	return Options;
}

// Runs frames until the screen of the map load has gone.
inline bool PassMapLoadScreen(FWorldHarness& Harness)
{
	return Harness.TickUntil([]() { return !GetMoviePlayer()->IsMovieCurrentlyPlaying(); }, 0.05f);
}

inline APlayerController* LocalPlayer(const FWorldHarness& Harness)
{
	return Harness.GameInstance() ? Harness.GameInstance()->GetFirstLocalPlayerController(Harness.World()) : nullptr;
}

inline UTestUiWidget* MakeScreen(const FWorldHarness& Harness)
{
	return CreateWidget<UTestUiWidget>(LocalPlayer(Harness), UTestUiWidget::StaticClass());
}

// How often the interface sound started since the log was last cleared.
inline int32 UiSoundsPlayed(const TCHAR* Name)
{
	return FAudioLog::GetStarted(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name)).Num();
}
