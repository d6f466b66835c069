// The headless game: QIRN_Dornvale [Map[?Options]] [-project=Folder] [-Frames=N] [-Seconds=S] [-Unpaced] [-AudioLog] [-PawnLog]
//
// The engine loop's start-up sequence, then its frames until the engine is asked to exit. The
// command line is never printed: it may hold a password.

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "EngineLoop.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <cstdio>

namespace
{
// With -PawnLog: the first player's pawn, its class and where it stands (cm, whole numbers).
void PrintPawn(const char* Name)
{
	const UWorld* World = GEngine ? GEngine->GetCurrentPlayWorld() : nullptr;
	const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
	if (!Pawn)
	{
		std::printf("%s: no pawn\n", Name);
		return;
	}
	const FVector Location = Pawn->GetActorLocation();
	std::printf("%s: pawn %s at %d %d %d\n", Name, TCHAR_TO_UTF8(*Pawn->GetClass()->GetName()), FMath::RoundToInt(Location.X), FMath::RoundToInt(Location.Y),
		FMath::RoundToInt(Location.Z));
}
}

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
	const bool bPawnLog = FParse::Param(*CommandLine, TEXT("PawnLog"));
	if (bPawnLog)
	{
		PrintPawn(Name.Get());
	}
	std::fflush(stdout);
	while (!IsEngineExitRequested())
	{
		EngineLoop.Tick();
	}
	if (bPawnLog)
	{
		PrintPawn(Name.Get());
	}
	EngineLoop.Exit();
	std::printf("%s: %lld frames\n", Name.Get(), static_cast<long long>(EngineLoop.GetFrameCount()));
	return 0;
}
