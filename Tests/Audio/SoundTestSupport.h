#pragma once

// What the sound suites share: sound paths and registration, and the world harness's options for
// a game on one of the project's maps (the project's own Config/ and Content/, the player's
// settings in a fresh folder) with only the sounds a test registers and the audio log empty when
// the map opens.
#include "Audio/AudioLog.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "QIRNAudio.h"
#include "QIRNTour.h"
#include "Sound/SoundWave.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

// The object path of a sound of the game's audio folder.
inline FString SoundPath(const TCHAR* Name)
{
	return FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name);
}

inline void RegisterSounds(std::initializer_list<const TCHAR*> Names)
{
	for (const TCHAR* Name : Names)
	{
		FAssetRegistry::Register(SoundPath(Name), USoundWave::StaticClass());
	}
}

inline FWorldHarness::FOptions SoundGame(const TCHAR* MapName)
{
	FWorldHarness::FOptions Options;
	Options.Map = MapName;
	Options.BeforeInit = []() {
		FAssetRegistry::UnregisterAll();
		FAudioLog::Clear();
		QIRNTour::SetActive(false);
	};
	return Options;
}

inline UQIRNAudio* GameAudio(const FWorldHarness& Game)
{
	return Game.GameInstance() ? Game.GameInstance()->GetSubsystem<UQIRNAudio>() : nullptr;
}
