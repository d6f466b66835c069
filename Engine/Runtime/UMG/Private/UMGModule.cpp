#include "Blueprint/GameViewportWidgets.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Modules/ModuleManager.h"

// Binds the viewport's widget layers to the engine loop's widget and picture stages.
class FUMGModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		Widgets = FEngineLoop::OnWidgetStage().AddLambda([](float DeltaSeconds) { FGameViewportWidgets::Get().Frame(DeltaSeconds); });
		Pictures = FEngineLoop::OnScreenshotStage().AddLambda([](const FString& Filename) { FGameViewportWidgets::Get().WriteScreenshot(Filename); });
		FSlateApplication::Get().RegisterViewportWidgets(&FGameViewportWidgets::Get());
	}

	void ShutdownModule() override
	{
		FEngineLoop::OnWidgetStage().Remove(Widgets);
		FEngineLoop::OnScreenshotStage().Remove(Pictures);
		FSlateApplication::Get().RegisterViewportWidgets(nullptr);
		FGameViewportWidgets::Get().Clear();
	}

private:
	FDelegateHandle Widgets;
	FDelegateHandle Pictures;
};

IMPLEMENT_MODULE(FUMGModule, UMG)
