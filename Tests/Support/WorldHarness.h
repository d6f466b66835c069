#pragma once

// A headless game for one test, started through the engine loop's own start-up sequence
// (PreInit, Init) and shut down through its Exit when the harness goes. The project is either a
// fresh folder holding Config/DefaultEngine.ini and the map files the test gives, or the
// project's own Config/ and Content/; the player's settings go to a fresh folder unless the test
// names one. Frames run on request.
#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTempDir.h"

#include <chrono>
#include <cstdlib>
#include <functional>

// How a harness starts.
struct FWorldHarnessOptions
{
	// Declared, so a brace list of maps never reads as options.
	FWorldHarnessOptions() = default;

	// The project's own content: the first map, empty for the configured default map. (A fresh
	// folder opens its DefaultMap.)
	FString Map;
	// Options on the command line after the map.
	FString CommandLine;
	// The player's settings folder; empty for a fresh one.
	FString SavedDir;
	// For a fresh project folder: files under Content/ (path -> text) written before start-up.
	TMap<FString, FString> ContentFiles;
	// Runs between PreInit and Init, e.g. to change the configuration or the registered assets.
	TFunction<void()> BeforeInit;
};

class FWorldHarness
{
public:
	using FOptions = FWorldHarnessOptions;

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

	// A fresh project folder: maps are name -> JSON text; DefaultMap opens first (and is the
	// configured default map); ExtraEngineIni is appended to DefaultEngine.ini.
	explicit FWorldHarness(const TMap<FString, FString>& Maps, const FString& DefaultMap = TEXT("L_Test"), const FString& ExtraEngineIni = FString(),
		FOptions Options = FOptions())
	{
		if (TempDir.Get().IsEmpty())
		{
			return;
		}
		IFileManager::Get().MakeDirectory(*(TempDir / TEXT("Config")), true);
		IFileManager::Get().MakeDirectory(*(TempDir / TEXT("Content/Maps")), true);
		for (const auto& Pair : Maps)
		{
			WriteMap(Pair.Key, Pair.Value);
		}
		for (const auto& Pair : Options.ContentFiles)
		{
			const FString Path = TempDir / TEXT("Content/") + Pair.Key;
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
			FFileHelper::SaveStringToFile(Pair.Value, *Path);
		}
		FFileHelper::SaveStringToFile(FString::Printf(TEXT("[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Maps/%s\n%s"), *DefaultMap,
										  *ExtraEngineIni),
			*(TempDir / TEXT("Config/DefaultEngine.ini")));
		Options.Map = DefaultMap;
		Start(TempDir.Get(), Options);
	}

	// The project's own Config/ and Content/.
	explicit FWorldHarness(const FOptions& Options)
	{
		const char* Root = std::getenv("QIRN_ROOT");
		Start(Root ? FString(UTF8_TO_TCHAR(Root)) : FString(), Options);
	}

	~FWorldHarness()
	{
		Loop.Exit();
		FCommandLine::Set(TEXT(""));
		FPaths::SetProjectDir(FString());
		FPaths::SetProjectSavedDir(FString());
	}

	FWorldHarness(const FWorldHarness&) = delete;
	FWorldHarness& operator=(const FWorldHarness&) = delete;

	// Writes (or replaces) Content/Maps/<Name>.json of the fresh project folder.
	void WriteMap(const FString& Name, const FString& Json) const
	{
		FFileHelper::SaveStringToFile(Json, *(TempDir / TEXT("Content/Maps/") + Name + TEXT(".json")));
	}

	// Opens another map now, as the engine's LoadMap does; false when it cannot be opened.
	bool OpenMap(const FString& Map)
	{
		FWorldContext* Context = GEngine ? GEngine->GetWorldContextFromGameInstance(GEngine->GameInstance) : nullptr;
		FString Error;
		return Context && GEngine->LoadMap(*Context, FURL(Map), Error);
	}

	// Another game instance of this process, with its own world context and local player: a
	// second machine, for replication between worlds of one process. Its world opens with Browse.
	UGameInstance* AddGameInstance() { return GEngine ? GEngine->CreateGameInstance() : nullptr; }

	// Opens the URL in the game instance's world context as travel does: a map now, or a server's
	// address ("127.0.0.1:7777?Name=Bob") whose map opens once the server answers.
	bool Browse(UGameInstance* Instance, const FString& URL)
	{
		FWorldContext* Context = GEngine && Instance ? GEngine->GetWorldContextFromGameInstance(Instance) : nullptr;
		FString Error;
		return Context && GEngine->Browse(*Context, FURL(URL), Error);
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

	// Runs frames of DeltaSeconds, with a short real pause between them for sockets and threads,
	// until Done; false after ten seconds of real time.
	bool TickUntil(const std::function<bool()>& Done, float DeltaSeconds = 0.01f)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (!Done())
		{
			if (std::chrono::steady_clock::now() > Deadline)
			{
				return false;
			}
			Tick(1, DeltaSeconds);
			FPlatformProcess::Sleep(0.002f);
		}
		return true;
	}

private:
	void Start(const FString& ProjectDir, const FOptions& Options)
	{
		FPaths::SetProjectSavedDir(Options.SavedDir.IsEmpty() ? TempDir / TEXT("Saved") : Options.SavedDir);
		FString CommandLine = Options.Map;
		if (!ProjectDir.IsEmpty())
		{
			CommandLine += TEXT(" -project=\"") + ProjectDir + TEXT("\"");
		}
		CommandLine += TEXT(" ") + Options.CommandLine;
		// Pages need a browser process; only tests that name the browser get one.
		if (!Options.CommandLine.Contains(TEXT("-WebBrowserExecutable=")))
		{
			CommandLine += TEXT(" -NoWebBrowser");
		}
		if (Loop.PreInit(*CommandLine) != 0)
		{
			return;
		}
		if (Options.BeforeInit)
		{
			Options.BeforeInit();
		}
		bOpened = Loop.Init() == 0;
	}

	// Declared first, so the folder goes after the engine loop has shut down.
	FScopedTempDir TempDir;
	FEngineLoop Loop;
	bool bOpened = false;
};
