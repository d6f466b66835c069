#include "Blueprint/GameViewportWidgets.h"
#include "EngineLoop.h"
#include "Framework/Application/SlateApplication.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Templates/Casts.h"
#include "Engine/GameViewportClient.h"
#include "Kismet/GameplayStatics.h"
#include "Modules/ModuleManager.h"
#include "Sound/SoundBase.h"

namespace
{
	// The UI application's sounds play as 2D sounds of the game viewport's world.
	class FGameSlateSoundDevice : public ISlateSoundDevice
	{
	public:
		void PlaySound(const FSlateSound& Sound, int32) const override
		{
			USoundBase* Resource = Cast<USoundBase>(Sound.GetResourceObject());
			UWorld* World = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWorld() : nullptr;
			if (IsValid(Resource) && World)
			{
				UGameplayStatics::PlaySound2D(World, Resource);
			}
		}
	};
}

// Binds the viewport's widget layers to the engine loop's widget and picture stages and the UI
// application's input, and gives the application its sound device.
class FUMGModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		Widgets = FEngineLoop::OnWidgetStage().AddLambda([](float DeltaSeconds) { FGameViewportWidgets::Get().Frame(DeltaSeconds); });
		Pictures = FEngineLoop::OnScreenshotStage().AddLambda([](const FString& Filename) { FGameViewportWidgets::Get().WriteScreenshot(Filename); });
		FSlateApplication::Get().RegisterViewportWidgets(&FGameViewportWidgets::Get());
		FSlateApplication::Get().InitializeSound(MakeShared<FGameSlateSoundDevice>());
	}

	void ShutdownModule() override
	{
		FEngineLoop::OnWidgetStage().Remove(Widgets);
		FEngineLoop::OnScreenshotStage().Remove(Pictures);
		FSlateApplication::Get().RegisterViewportWidgets(nullptr);
		FSlateApplication::Get().InitializeSound(nullptr);
		FGameViewportWidgets::Get().Clear();
	}

private:
	FDelegateHandle Widgets;
	FDelegateHandle Pictures;
};

IMPLEMENT_MODULE(FUMGModule, UMG)
