#pragma once

// What the screen suites share: a game on a plain map with the interface sounds registered and
// the audio log empty, a screen of the widget base for its player, and the sounds played.
#include "Audio/AudioLog.h"
#include "Blueprint/GameViewportWidgets.h"
#include "CoreMinimal.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Sound/SoundWave.h"
#include "TestPrinting.h"
#include "TestUiWidget.h"
#include "UObject/AssetRegistry.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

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
