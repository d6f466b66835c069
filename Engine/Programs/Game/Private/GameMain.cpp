// The headless game: QIRN_Dornvale [Map[?Options]] [-Frames=N] [-Seconds=S] [-Unpaced] [-AudioLog]
//
// Runs frames of a fixed 1/60 s step, paced to real time unless -Unpaced, until -Frames frames
// have run, -Seconds of real time have passed or the game asks to quit. -AudioLog prints a line
// for every sound started. The command line is never printed: it may hold a password.

#include "CoreMinimal.h"
#include "Audio/AudioLog.h"
#include "Audio/SoundManifest.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "ShooterTemplateClasses.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>

namespace
{
constexpr float FrameStep = 1.0f / 60.0f;

// The project folder: QIRN_PROJECT_DIR, else the nearest folder above the executable that holds
// Content/ and Config/.
FString FindProjectDir()
{
	const FString FromEnvironment = FPlatformMisc::GetEnvironmentVariable(TEXT("QIRN_PROJECT_DIR"));
	if (!FromEnvironment.IsEmpty())
	{
		return FromEnvironment;
	}
	FString Dir = FPlatformProcess::BaseDir();
	FPaths::NormalizeDirectoryName(Dir);
	while (!Dir.IsEmpty())
	{
		if (FPaths::DirectoryExists(FPaths::Combine(Dir, TEXT("Content"))) && FPaths::DirectoryExists(FPaths::Combine(Dir, TEXT("Config"))))
		{
			return Dir;
		}
		const FString Parent = FPaths::GetPath(Dir);
		if (Parent == Dir)
		{
			break;
		}
		Dir = Parent;
	}
	return FString();
}

// The first argument when it is not an option, as on the engine: a map, possibly with travel options.
FString MapArgument(int ArgC, char** ArgV)
{
	if (ArgC < 2 || ArgV[1][0] == '-' || ArgV[1][0] == '\0')
	{
		return FString();
	}
	return FString(UTF8_TO_TCHAR(ArgV[1]));
}
}

int main(int ArgC, char** ArgV)
{
	FCommandLine::Set(*FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr));
	const TCHAR* CommandLine = FCommandLine::Get();
	FPaths::SetProjectDir(FindProjectDir());
	FConfigCacheIni::InitializeConfigSystem();
	FSoundManifest::RegisterConfiguredFolders();
	if (FParse::Param(CommandLine, TEXT("AudioLog")))
	{
		FAudioLog::StartPrinting();
	}

	int32 MaxFrames = 0;
	double MaxSeconds = 0.0;
	FParse::Value(CommandLine, TEXT("Frames="), MaxFrames);
	FParse::Value(CommandLine, TEXT("Seconds="), MaxSeconds);
	const bool bUnpaced = FParse::Param(CommandLine, TEXT("Unpaced"));

	// The sample content's classes exist before the first map places them.
	ProcessNewlyLoadedUObjects();
	ShooterTemplate::RegisterClasses();

	FEngineLoop EngineLoop;
	const FString RequestedMap = MapArgument(ArgC, ArgV);
	const bool bOpened = EngineLoop.Init(RequestedMap);
	const UWorld* World = GEngine ? GEngine->GetCurrentPlayWorld() : nullptr;
	if (!bOpened || !World)
	{
		std::printf("QIRN_Dornvale: no map could be opened\n");
		EngineLoop.Exit();
		return 1;
	}
	std::printf("QIRN_Dornvale: map %s\n", TCHAR_TO_UTF8(*World->GetMapName()));
	std::fflush(stdout);

	const double Start = FPlatformTime::Seconds();
	double NextFrame = Start;
	while (!IsEngineExitRequested())
	{
		if (MaxFrames > 0 && EngineLoop.GetFrameCount() >= MaxFrames)
		{
			break;
		}
		if (MaxSeconds > 0.0 && FPlatformTime::Seconds() - Start >= MaxSeconds)
		{
			break;
		}
		EngineLoop.Tick(FrameStep);
		if (!bUnpaced)
		{
			NextFrame += FrameStep;
			const double Wait = NextFrame - FPlatformTime::Seconds();
			if (Wait > 0.0)
			{
				FPlatformProcess::Sleep(static_cast<float>(Wait));
			}
			else
			{
				// Behind: start the next frame now rather than racing to catch up.
				NextFrame = FPlatformTime::Seconds();
			}
		}
	}
	const int64 Frames = EngineLoop.GetFrameCount();
	FAudioLog::StopPrinting();
	EngineLoop.Exit();
	std::printf("QIRN_Dornvale: %lld frames\n", static_cast<long long>(Frames));
	return 0;
}
