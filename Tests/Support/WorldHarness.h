#pragma once

// A headless game for one test: a fresh project folder (Config/DefaultEngine.ini and the map files
// the test gives), the engine loop started on a map, and frames run on request. Everything is
// shut down, and the folder removed, when the harness goes.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"

class FWorldHarness
{
public:
	// A map with a floor, two walls and two player starts, as most tests need one.
	static FString SimpleMap()
	{
		return TEXT(R"({
			"playerStarts": [{"location": [0, 0, 100], "rotation": [0, 90, 0], "tag": "First"},
			                 {"location": [500, 0, 100], "rotation": [0, 0, 0], "tag": "Second"}],
			"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [2000, 2000, 20]},
			              {"name": "WallEast", "center": [1000, 0, 200], "extent": [20, 2000, 200]},
			              {"name": "Glass", "center": [-1000, 0, 200], "extent": [20, 2000, 200],
			               "responses": {"Visibility": "Ignore", "Camera": "Overlap"}}]
		})");
	}

	// Maps are name -> JSON text; DefaultMap opens first (and is the configured default map).
	explicit FWorldHarness(const TMap<FString, FString>& Maps, const FString& DefaultMap = TEXT("L_Test"), const FString& ExtraEngineIni = FString())
	{
		if (ProjectDir.IsEmpty())
		{
			return;
		}
		IFileManager::Get().MakeDirectory(*(ProjectDir + TEXT("Config")), true);
		IFileManager::Get().MakeDirectory(*(ProjectDir + TEXT("Content/Maps")), true);
		for (const auto& Pair : Maps)
		{
			WriteMap(Pair.Key, Pair.Value);
		}
		FFileHelper::SaveStringToFile(FString::Printf(TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/%s\n%s"), *DefaultMap,
										  *ExtraEngineIni),
			*(ProjectDir + TEXT("Config/DefaultEngine.ini")));
		FPaths::SetProjectDir(ProjectDir);
		FPaths::SetProjectSavedDir(ProjectDir + TEXT("Saved/"));
		FConfigCacheIni::InitializeConfigSystem();
		ResetEngineExitRequest();
		bOpened = Loop.Init(DefaultMap);
	}

	~FWorldHarness()
	{
		Loop.Exit();
		FPaths::SetProjectDir(FString());
		FPaths::SetProjectSavedDir(FString());
	}

	FWorldHarness(const FWorldHarness&) = delete;
	FWorldHarness& operator=(const FWorldHarness&) = delete;

	// Writes (or replaces) Content/Maps/<Name>.json.
	void WriteMap(const FString& Name, const FString& Json) const
	{
		FFileHelper::SaveStringToFile(Json, *(ProjectDir + TEXT("Content/Maps/") + Name + TEXT(".json")));
	}

	// Whether the first map opened.
	bool IsOpen() const { return bOpened; }
	UWorld* World() const { return GEngine ? GEngine->GetCurrentPlayWorld() : nullptr; }
	UGameInstance* GameInstance() const { return GEngine ? GEngine->GameInstance.Get() : nullptr; }
	FEngineLoop& EngineLoop() { return Loop; }

	// Runs Count frames of DeltaSeconds each.
	void Tick(int32 Count = 1, float DeltaSeconds = 1.0f / 60.0f)
	{
		for (int32 Frame = 0; Frame < Count; ++Frame)
		{
			Loop.Tick(DeltaSeconds);
		}
	}

private:
	// Declared first, so the folder goes after the engine loop has shut down.
	FScopedTempDir TempDir;
	const FString ProjectDir = TempDir.Get();
	FEngineLoop Loop;
	bool bOpened = false;
};
