#include "EngineLoop.h"
#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

FEngineLoop::~FEngineLoop()
{
	if (bInitialized)
	{
		Exit();
	}
}

FEngineLoopStage& FEngineLoop::OnInputStage()
{
	static FEngineLoopStage Stage;
	return Stage;
}

FEngineLoopStage& FEngineLoop::OnWidgetStage()
{
	static FEngineLoopStage Stage;
	return Stage;
}

bool FEngineLoop::Init(const FString& InitialMap)
{
	if (bInitialized)
	{
		return false;
	}
	bInitialized = true;
	FrameCount = 0;
	if (!GConfig)
	{
		FConfigCacheIni::InitializeConfigSystem();
	}
	ProcessNewlyLoadedUObjects();
	const FName GameModule(FApp::GetProjectName());
	if (FModuleManager::Get().ModuleExists(FApp::GetProjectName()))
	{
		FModuleManager::Get().LoadModule(GameModule);
	}

	GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
	GEngine->AddToRoot();
	GEngine->Init();

	FWorldContext* Context = GEngine->GetWorldContextFromGameInstance(GEngine->GameInstance);
	if (!Context)
	{
		return false;
	}
	const FString Map = InitialMap.IsEmpty() ? UEngine::GetDefaultMapName() : InitialMap;
	FString Error;
	return GEngine->Browse(*Context, FURL(Map), Error);
}

void FEngineLoop::Tick(float DeltaSeconds)
{
	if (!GEngine)
	{
		return;
	}
	FApp::SetDeltaTime(DeltaSeconds);
	OnInputStage().Broadcast(DeltaSeconds);
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	GEngine->Tick(DeltaSeconds);
	OnWidgetStage().Broadcast(DeltaSeconds);
	GEngine->FinishFrame();
	++FrameCount;
}

void FEngineLoop::Exit()
{
	if (!bInitialized)
	{
		return;
	}
	bInitialized = false;
	if (GEngine)
	{
		GEngine->PreExit();
		GEngine->RemoveFromRoot();
		GEngine->MarkAsGarbage();
		GEngine = nullptr;
	}
	CollectGarbage();
	FModuleManager::Get().UnloadModulesAtShutdown();
}
