// The headless game: QIRN_Dornvale [Map[?Options]] [-project=Folder] [-Frames=N] [-Seconds=S] [-Unpaced] [-AudioLog]
//
// The engine loop's start-up sequence, then its frames until the engine is asked to exit. The
// command line is never printed: it may hold a password.

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"

#include <cstdio>

int main(int ArgC, char** ArgV)
{
	FEngineLoop EngineLoop;
	const FString CommandLine = FCommandLine::BuildFromArgV(nullptr, ArgC, ArgV, nullptr);
	const FTCHARToUTF8 Name(FApp::GetProjectName());
	if (EngineLoop.PreInit(*CommandLine) != 0 || EngineLoop.Init() != 0)
	{
		std::printf("%s: no map could be opened\n", Name.Get());
		EngineLoop.Exit();
		return 1;
	}
	std::printf("%s: map %s\n", Name.Get(), TCHAR_TO_UTF8(*GEngine->GetCurrentPlayWorld()->GetMapName()));
	std::fflush(stdout);
	while (!IsEngineExitRequested())
	{
		EngineLoop.Tick();
	}
	EngineLoop.Exit();
	std::printf("%s: %lld frames\n", Name.Get(), static_cast<long long>(EngineLoop.GetFrameCount()));
	return 0;
}
