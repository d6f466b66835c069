#include "QIRNOnline.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"
#include "QIRNHudWidget.h"
#include "QIRNLoadingCover.h"
#include "QIRNLobby.h"
#include "QIRNMatch.h"
#include "QIRNNativeMenu.h"
#include "QIRNOverlayWidget.h"
#include "QIRNPauseWidget.h"
#include "QIRNWebUi.h"
#include "UObject/UObjectIterator.h"

namespace
{
	constexpr int32 HudZOrder = 30;
	constexpr int32 OverlayZOrder = 40;
	constexpr int32 LoadingCoverZOrder = 100;
	const TCHAR* const ContentMenuPrefix = TEXT("WBP_QIRN_Menu");
}

void UQIRNOnline::UpdateWorldUi()
{
	UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!Player || !Player->IsLocalController() || World->bIsTearingDown || UiWorld.Get() == World)
	{
		return;
	}
	UiWorld = World;
	UQIRNPauseWidget::ApplyMasterVolume(World);
	if (IsMenuWorld(World))
	{
		// The menus the content placed give way to the game's own.
		TArray<UUserWidget*> ContentMenus;
		for (TObjectIterator<UUserWidget> It; It; ++It)
		{
			if (It->GetWorld() == World && It->GetClass()->GetName().StartsWith(ContentMenuPrefix, ESearchCase::IgnoreCase))
			{
				ContentMenus.Add(*It);
			}
		}
		for (UUserWidget* Menu : ContentMenus)
		{
			Menu->RemoveFromParent();
		}
		if (!TActorIterator<AQIRNLobby>(World))
		{
			World->SpawnActor<AQIRNLobby>();
		}
		UQIRNWebUi* WebUi = GameInstance->GetSubsystem<UQIRNWebUi>();
		if (!WebUi || !WebUi->ShowMenu())
		{
			QIRNNativeMenu::Show(World);
		}
		return;
	}
	// One HUD, overlay and cover per world, however often the set-up runs for it; a crossplay
	// match brings its own HUD.
	if (CoverWorld.Get() != World)
	{
		CoverWorld = World;
		if (!UQIRNMatch::GetActive(World))
		{
			if (UQIRNHudWidget* Hud = CreateWidget<UQIRNHudWidget>(Player, UQIRNHudWidget::StaticClass()))
			{
				Hud->AddToViewport(HudZOrder);
			}
		}
		if (UQIRNOverlayWidget* Overlay = CreateWidget<UQIRNOverlayWidget>(Player, UQIRNOverlayWidget::StaticClass()))
		{
			Overlay->AddToViewport(OverlayZOrder);
		}
		if (UQIRNLoadingCover* Cover = CreateWidget<UQIRNLoadingCover>(Player, UQIRNLoadingCover::StaticClass()))
		{
			Cover->AddToViewport(LoadingCoverZOrder);
		}
	}
}
