#pragma once

#include "Audio/AudioLog.h"
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "QIRNAudio.h"
#include "QIRNTour.h"
#include "ScopedTempDir.h"
#include "TestPrinting.h"
#include "Sound/SoundWave.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

#include <cstdlib>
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

// A running game on one of the sample maps: the project's own Config/ and Content/Maps/, the
// player's settings in a fresh folder, only the sounds a test registers, and the audio log empty.
class FAudioTestGame
{
public:
	explicit FAudioTestGame(const TCHAR* MapName)
	{
		const char* Root = std::getenv("QIRN_ROOT");
		FPaths::SetProjectDir(Root ? FString(UTF8_TO_TCHAR(Root)) : FString());
		FPaths::SetProjectSavedDir(Saved.Get());
		FConfigCacheIni::InitializeConfigSystem();
		FAssetRegistry::UnregisterAll();
		FAudioLog::Clear();
		QIRNTour::SetActive(false);

		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
		GEngine->AddToRoot();
		GEngine->Init();
		Open(MapName);
	}

	~FAudioTestGame()
	{
		GEngine->PreExit();
		GEngine->RemoveFromRoot();
		GEngine = nullptr;
		CollectGarbage();
		FAssetRegistry::UnregisterAll();
		QIRNTour::SetActive(false);
	}

	FAudioTestGame(const FAudioTestGame&) = delete;
	FAudioTestGame& operator=(const FAudioTestGame&) = delete;

	void Open(const TCHAR* MapName)
	{
		FString Error;
		FWorldContext* Context = GEngine->GetWorldContextFromGameInstance(GEngine->GameInstance);
		ASSERT_NE(Context, nullptr);
		ASSERT_TRUE(GEngine->LoadMap(*Context, FURL(FString(MapName)), Error)) << TCHAR_TO_UTF8(MapName);
	}

	void Tick(int32 Frames = 1, float DeltaSeconds = 1.0f / 60.0f)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			GEngine->Tick(DeltaSeconds);
		}
	}

	UWorld* World() const { return GEngine->GameInstance->GetWorld(); }
	UQIRNAudio* Audio() const { return GEngine->GameInstance->GetSubsystem<UQIRNAudio>(); }

private:
	FScopedTempDir Saved;
};
