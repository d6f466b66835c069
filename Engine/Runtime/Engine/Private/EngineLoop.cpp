/*
 * Runs the program from start to end: PreInit reads the command line and loads configuration,
 * modules and content, Init creates the engine and opens the first map, Tick runs frames, and Exit
 * takes it all down. They must be called in that order; bInitialized and GEngine guard against
 * calls out of turn. The Tick without arguments handles limits and pacing and leaves the frame
 * itself to the one that takes a time step. Other code joins a frame through the static stages,
 * which are broadcast at fixed points in it.
 */
#include "EngineLoop.h"
#include "Audio/AudioLog.h"
#include "Audio/SoundManifest.h"
#include "Containers/Ticker.h"
#include "Engine/ContentAssetLoader.h"
#include "Engine/ContentClassLoader.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/AssetRegistry.h"
#include "UObject/Package.h"
#include "UObject/ScriptClass.h"
#include "UObject/UObjectGlobals.h"

#include <cmath>
#include <cstdio>

namespace
{
	constexpr double ExecutableFrameStep = 1.0 / 60.0;
	// The viewport's sides are held to what a picture can have.
	constexpr int32 MaxResolution = 16384;

	// The command line's first argument when it is not an option, as on the engine; quotes
	// around it are dropped.
	FString MapArgument(const TCHAR* CmdLine)
	{
		// The text "My Map" in quotes followed by -Unpaced gives My Map; without quotes it would
		// end at the first blank. A quote that is never closed runs to the end of the line. An
		// empty result makes Init take the default map.
		FString Line(CmdLine);
		Line.TrimStartInline();
		if (Line.IsEmpty() || Line[0] == TEXT('-'))
		{
			return FString();
		}
		const bool bQuoted = Line[0] == TEXT('"');
		const int32 Start = bQuoted ? 1 : 0;
		int32 End = Start;
		while (End < Line.Len() && (bQuoted ? Line[End] != TEXT('"') : Line[End] != TEXT(' ') && Line[End] != TEXT('\t')))
		{
			++End;
		}
		return Line.Mid(Start, End - Start);
	}
}

FEngineLoop::~FEngineLoop()
{
	if (bInitialized)
	{
		Exit();
	}
}

FEngineLoopStage& FEngineLoop::OnInputStage()
{
	// Created on first use, so code that subscribes during static initialisation finds it ready.
	static FEngineLoopStage Stage;
	return Stage;
}

FEngineLoopStage& FEngineLoop::OnWidgetStage()
{
	static FEngineLoopStage Stage;
	return Stage;
}

FEngineLoopScreenshot& FEngineLoop::OnScreenshotStage()
{
	static FEngineLoopScreenshot Stage;
	return Stage;
}

void FEngineLoop::TakeScreenshot(const FString& Name)
{
	if (!ScreenshotFolder.IsEmpty() && IFileManager::Get().MakeDirectory(*ScreenshotFolder, true))
	{
		// Only the path is broadcast; making the picture is up to the listeners. An empty folder
		// turns screenshots off.
		OnScreenshotStage().Broadcast(FPaths::Combine(ScreenshotFolder, Name));
	}
}

int32 FEngineLoop::PreInit(const TCHAR* CmdLine)
{
	if (bInitialized)
	{
		return 1;
	}
	bInitialized = true;
	FrameCount = 0;
	// A negative value marks that no frame has run. The first Tick sets the clock, so loading does
	// not count towards the limit in seconds.
	StartSeconds = -1.0;
	ResetEngineExitRequest();

	// The command line, then the configuration of the project folder it gives.
	FCommandLine::Set(CmdLine);
	const TCHAR* Line = FCommandLine::Get();
	// Zero stands for no limit, here and in MaxSeconds.
	MaxFrames = 0;
	MaxSeconds = 0.0;
	FParse::Value(Line, TEXT("Frames="), MaxFrames);
	FParse::Value(Line, TEXT("Seconds="), MaxSeconds);
	bUnpaced = FParse::Param(Line, TEXT("Unpaced"));
	Resolution = FIntPoint(1920, 1080);
	FParse::Value(Line, TEXT("ResX="), Resolution.X);
	FParse::Value(Line, TEXT("ResY="), Resolution.Y);
	// ResX=0 or a negative width falls back to 1920, and 20000 is cut to 16384.
	Resolution.X = Resolution.X > 0 ? FMath::Min(Resolution.X, MaxResolution) : 1920;
	Resolution.Y = Resolution.Y > 0 ? FMath::Min(Resolution.Y, MaxResolution) : 1080;
	ScreenshotFolder.Empty();
	ScreenshotEvery = 0.0;
	ScreenshotClock = 0.0;
	ScreenshotCount = 0;
	if (FParse::Value(Line, TEXT("Screenshot="), ScreenshotFolder) && !ScreenshotFolder.IsEmpty())
	{
		ScreenshotFolder = FPaths::ConvertRelativePathToFull(ScreenshotFolder);
		FParse::Value(Line, TEXT("ScreenshotEvery="), ScreenshotEvery);
		// An interval that is negative or not finite turns the periodic pictures off; the one at
		// exit is still taken.
		ScreenshotEvery = std::isfinite(ScreenshotEvery) ? FMath::Max(ScreenshotEvery, 0.0) : 0.0;
	}
	FApp::SetFixedDeltaTime(ExecutableFrameStep);
	InputScript.Parse(FString());
	InputClock = 0.0;
	FString InputScriptPath;
	if (FParse::Value(Line, TEXT("InputScript="), InputScriptPath))
	{
		// Problems in the script are printed but do not stop the start-up.
		const bool bRead = InputScript.Load(InputScriptPath);
		for (const FString& Problem : InputScript.GetProblems())
		{
			std::fprintf(stderr, "InputScript: %s: %s%s\n", TCHAR_TO_UTF8(*InputScriptPath), TCHAR_TO_UTF8(*Problem),
				bRead ? "; the line is not played" : "; no input is played");
		}
	}

	FConfigCacheIni::InitializeConfigSystem();
	FSlateApplication::Create();
	if (FParse::Param(Line, TEXT("AudioLog")))
	{
		FAudioLog::StartPrinting();
	}

	// The modules: the script types linked in, the UI and input modules when linked in, then the
	// game module's start-up.
	ProcessNewlyLoadedUObjects();
	for (const TCHAR* Module : {TEXT("UMG"), TEXT("EnhancedInput")})
	{
		if (FModuleManager::Get().ModuleExists(Module))
		{
			FModuleManager::Get().LoadModule(FName(Module));
		}
	}
	const FName GameModule(FApp::GetProjectName());
	if (FModuleManager::Get().ModuleExists(FApp::GetProjectName()))
	{
		FModuleManager::Get().LoadModule(GameModule);
	}

	// The content the configuration names.
	FSoundManifest::RegisterConfiguredFolders();
	// Both lists are kept so that Exit can unregister what was registered here.
	ContentAssets = FContentAssetLoader::RegisterConfiguredFolders();
	ContentClasses = FContentClassLoader::RegisterConfiguredFolders();
	return 0;
}

int32 FEngineLoop::Init()
{
	if (!bInitialized || GEngine)
	{
		return 1;
	}
	GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
	// The root set keeps garbage collection from taking the engine; Exit removes it again.
	GEngine->AddToRoot();
	GEngine->Init();
	if (GEngine->GameViewport)
	{
		GEngine->GameViewport->SetViewportSize(FVector2D(Resolution.X, Resolution.Y));
	}
	FSlateApplication::Get().SetViewportSize(FVector2D(Resolution.X, Resolution.Y));

	FWorldContext* Context = GEngine->GetWorldContextFromGameInstance(GEngine->GameInstance);
	if (!Context)
	{
		return 1;
	}
	const FString Requested = MapArgument(FCommandLine::Get());
	const FString Map = Requested.IsEmpty() ? UEngine::GetDefaultMapName() : Requested;
	FString Error;
	const FURL URL(Map);
	// The default map is opened first for a server, and both calls to Browse must succeed.
	if (!URL.Host.IsEmpty())
	{
		// Joining a server: the default map plays until the server's opens.
		return GEngine->Browse(*Context, FURL(UEngine::GetDefaultMapName()), Error) && GEngine->Browse(*Context, URL, Error) ? 0 : 1;
	}
	return GEngine->Browse(*Context, URL, Error) && GEngine->GetCurrentPlayWorld() ? 0 : 1;
}

void FEngineLoop::Tick()
{
	const double Now = FPlatformTime::Seconds();
	if (StartSeconds < 0.0)
	{
		StartSeconds = Now;
		NextFrameSeconds = Now;
	}
	// Checked before the frame runs: with Frames=3 the fourth call asks for the exit.
	if ((MaxFrames > 0 && FrameCount >= MaxFrames) || (MaxSeconds > 0.0 && Now - StartSeconds >= MaxSeconds))
	{
		RequestEngineExit(TEXT("frame limit"));
		return;
	}
	const double Step = FApp::GetFixedDeltaTime();
	Tick(static_cast<float>(Step));
	if (bUnpaced)
	{
		return;
	}
	// The schedule advances by whole steps from the previous due time, so small errors in sleeping
	// do not add up. A frame that takes 5 ms of a 16.7 ms step waits about 11.7 ms.
	NextFrameSeconds += Step;
	const double Wait = NextFrameSeconds - FPlatformTime::Seconds();
	if (Wait > 0.0)
	{
		FPlatformProcess::Sleep(static_cast<float>(Wait));
	}
	else
	{
		// Behind: start the next frame now rather than racing to catch up.
		NextFrameSeconds = FPlatformTime::Seconds();
	}
}

void FEngineLoop::Tick(float DeltaSeconds)
{
	if (!GEngine)
	{
		return;
	}
	FApp::SetDeltaTime(DeltaSeconds);
	// The clock adds up frame steps, not real time, so the script meets the same frames whether or
	// not the loop is paced.
	InputClock += DeltaSeconds;
	InputScript.Play(InputClock);
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().Tick(DeltaSeconds);
	}
	// Input goes before the engine's tick so the world sees it in the same frame; widgets follow,
	// so they show what the tick changed.
	OnInputStage().Broadcast(DeltaSeconds);
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	GEngine->Tick(DeltaSeconds);
	OnWidgetStage().Broadcast(DeltaSeconds);
	if (ScreenshotEvery > 0.0)
	{
		ScreenshotClock += DeltaSeconds;
		if (ScreenshotClock >= ScreenshotEvery)
		{
			// The remainder is carried over so the interval does not drift: at 0.5 seconds, a
			// clock of 0.51 restarts at 0.01. A step longer than several intervals still gives one
			// picture.
			ScreenshotClock = FMath::Fmod(ScreenshotClock, ScreenshotEvery);
			TakeScreenshot(FString::Printf(TEXT("Screenshot%05d.png"), ++ScreenshotCount));
		}
	}
	GEngine->FinishFrame();
	++FrameCount;
}

void FEngineLoop::Exit()
{
	if (!bInitialized)
	{
		return;
	}
	// Cleared first, so a nested or repeated call, such as the destructor's, returns at once.
	bInitialized = false;
	// The last picture needs the engine alive and at least one finished frame.
	if (GEngine && FrameCount > 0)
	{
		TakeScreenshot(TEXT("ScreenshotExit.png"));
	}
	ScreenshotFolder.Empty();
	FAudioLog::StopPrinting();
	if (GEngine)
	{
		GEngine->PreExit();
		GEngine->RemoveFromRoot();
		GEngine->MarkAsGarbage();
		GEngine = nullptr;
	}
	for (UClass* Class : ContentClasses)
	{
		FScriptClassBuilder::Unregister(Class);
	}
	ContentClasses.Empty();
	for (const FString& Asset : ContentAssets)
	{
		FAssetRegistry::Unregister(Asset);
	}
	ContentAssets.Empty();
	// Collected once the engine and the content classes are let go, but before the modules are
	// unloaded, as objects may still need code from them to be destroyed.
	CollectGarbage();
	FModuleManager::Get().UnloadModulesAtShutdown();
	FSlateApplication::Shutdown();
}
