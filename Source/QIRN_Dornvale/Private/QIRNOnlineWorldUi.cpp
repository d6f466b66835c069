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
#include "QIRNMenuWidget.h"
#include "QIRNOverlayWidget.h"
#include "QIRNPauseWidget.h"
#include "QIRNWebUi.h"
#include "UObject/UObjectIterator.h"

namespace
{
	constexpr int32 HudZOrder = 30;
	constexpr int32 MenuZOrder = 50;
	constexpr int32 OverlayZOrder = 40;
	constexpr int32 LoadingCoverZOrder = 100;
	const TCHAR* const ContentMenuPrefix = TEXT("WBP_QIRN_Menu");

	// A widget made for World that still exists (one of an earlier world may outlive it until the
	// next garbage collection).
	template<class T>
	bool IsAliveIn(const TWeakObjectPtr<T>& Widget, const UWorld* World)
	{
		return Widget.IsValid() && Widget->GetWorld() == World;
	}
}

void UQIRNOnline::UpdateWorldUi()
{
	UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!Player || !Player->IsLocalController() || World->bIsTearingDown)
	{
		return;
	}
	// The same world is set up again only once its menu or overlay has gone.
	if (UiWorld.Get() == World && (IsMenuWorld(World) ? IsAliveIn(MenuWidget, World) || bWebMenuShown : IsAliveIn(OverlayWidget, World)))
	{
		return;
	}
	bWebMenuShown = false;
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
		if (WebUi && WebUi->ShowMenu())
		{
			bWebMenuShown = true;
		}
		else
		{
			ShowNativeMenu();
		}
		return;
	}
	// A crossplay match brings its own HUD; one HUD and one cover per world, however often the
	// set-up runs for it.
	if (!IsAliveIn(HudWidget, World) && !UQIRNMatch::GetActive(World))
	{
		HudWidget = CreateWidget<UQIRNHudWidget>(Player, UQIRNHudWidget::StaticClass());
		if (HudWidget.IsValid())
		{
			HudWidget->AddToViewport(HudZOrder);
		}
	}
	OverlayWidget = CreateWidget<UQIRNOverlayWidget>(Player, UQIRNOverlayWidget::StaticClass());
	if (OverlayWidget.IsValid())
	{
		OverlayWidget->AddToViewport(OverlayZOrder);
	}
	if (CoverWorld.Get() != World)
	{
		CoverWorld = World;
		if (UQIRNLoadingCover* Cover = CreateWidget<UQIRNLoadingCover>(Player, UQIRNLoadingCover::StaticClass()))
		{
			Cover->AddToViewport(LoadingCoverZOrder);
		}
	}
}

void UQIRNOnline::ShowNativeMenu()
{
	UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!Player || !IsMenuWorld(World) || IsAliveIn(MenuWidget, World))
	{
		return;
	}
	MenuWidget = CreateWidget<UQIRNMenuWidget>(Player, UQIRNMenuWidget::StaticClass());
	if (MenuWidget.IsValid())
	{
		MenuWidget->AddToViewport(MenuZOrder);
	}
	Player->SetShowMouseCursor(true);
	Player->SetInputMode(FInputModeUIOnly().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock));
}
