/*
 * Shows game invites and short notices over a match, and opens or closes the pause menu. Invites
 * and notices are pushed: OnChanged leads to OnOnlineChanged, which sets the notice text and
 * rebuilds the toasts if their key differs. The pause menu is polled: each tick reads the MenuOpen
 * flag of the template HUD, and a change of that flag goes to SetMenuOpen, which also handles the
 * cursor, input mode and solo pause. That flag is the one switch for the menu, and the pause
 * widget closes itself by clearing it.
 */
#include "QIRNOverlayWidget.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "QIRNAudio.h"
#include "QIRNHudLibrary.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "QIRNPauseWidget.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

namespace
{
	// Above the overlay (40) and the menu (50), below the loading cover (100).
	constexpr int32 PauseZOrder = 60;
	const FLinearColor ToastFill(0.02f, 0.02f, 0.03f, 0.94f);
	const FLinearColor OlderToastOutline(1.0f, 1.0f, 1.0f, 0.15f);

	// The ids of a toast key: its comma-separated numbers after the device letter.
	TSet<int32> IdsOfKey(const FString& Key)
	{
		TSet<int32> Ids;
		TArray<FString> Parts;
		// "k12,7," loses its letter and becomes 12 and 7; the blank after the last comma is
		// culled. An empty key gives an empty set.
		Key.Mid(1).ParseIntoArray(Parts, TEXT(","), true);
		for (const FString& Part : Parts)
		{
			Ids.Add(FCString::Atoi(*Part));
		}
		return Ids;
	}
}

UQIRNOverlayWidget::UQIRNOverlayWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNOverlayWidget::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	bFadeIn = false;
	BuildLayout();
	Online = UQIRNOnline::Get(this);
	if (UQIRNOnline* Services = Online.Get())
	{
		OnlineChangedHandle = Services->OnChanged.AddUObject(this, &UQIRNOverlayWidget::OnOnlineChanged);
	}
	// The overlay itself takes no clicks, so they reach what lies below it; its children keep
	// their own setting.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	// OnChanged reports later changes only, so the state that already exists is drawn by hand
	// once.
	OnOnlineChanged();
}

void UQIRNOverlayWidget::BuildLayout()
{
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;

	ToastBox = WidgetTree->ConstructWidget<UVerticalBox>();
	UCanvasPanelSlot* ToastSlot = Root->AddChildToCanvas(ToastBox);
	// Anchor and alignment both pick the top right corner, so the box's own corner sits 32 units
	// in from the right and 64 down, and it grows left and down as toasts are added.
	ToastSlot->SetAnchors(FAnchors(1.0f, 0.0f, 1.0f, 0.0f));
	ToastSlot->SetAlignment(FVector2D(1.0, 0.0));
	ToastSlot->SetOffsets(FMargin(-32.0f, 64.0f, 0.0f, 0.0f));
	ToastSlot->SetAutoSize(true);

	NoticeText = MakeText(FString(), 18, QIRNUiColors::Accent, true, 40, false);
	UCanvasPanelSlot* NoticeSlot = Root->AddChildToCanvas(NoticeText);
	NoticeSlot->SetAnchors(FAnchors(0.5f, 0.0f, 0.5f, 0.0f));
	NoticeSlot->SetAlignment(FVector2D(0.5, 0.0));
	NoticeSlot->SetOffsets(FMargin(0.0f, 96.0f, 0.0f, 0.0f));
	NoticeSlot->SetAutoSize(true);
}

void UQIRNOverlayWidget::OnOnlineChanged()
{
	const UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	NoticeText->SetText(FText::FromString(Services->GetNotice()));
	RebuildToasts();
}

void UQIRNOverlayWidget::RebuildToasts()
{
	const UQIRNOnline* Services = Online.Get();
	if (!Services)
	{
		return;
	}
	FString Key = bGamepad ? TEXT("p") : TEXT("k");
	for (const FQIRNInvite& Invite : Services->Invites)
	{
		Key += FString::Printf(TEXT("%d,"), Invite.Id);
	}
	// OnChanged also fires for things other than invites. An equal key means the toasts on screen
	// are still right, so they are kept and no sound plays.
	if (Key.Equals(ToastKey, ESearchCase::IgnoreCase))
	{
		return;
	}
	const TSet<int32> Shown = IdsOfKey(ToastKey);
	// Going from "k12," to "k15,12," makes 15 new and plays the sound; going back to "k12,"
	// rebuilds the toasts in silence.
	const bool bAnyNew = Services->Invites.ContainsByPredicate([&Shown](const FQIRNInvite& Invite) { return !Shown.Contains(Invite.Id); });
	if (bAnyNew)
	{
		UQIRNAudio::PlayUiSound(this, TEXT("UI_Toast"), 1.0f);
	}
	ToastKey = Key;
	ToastBox->ClearChildren();

	for (int32 Index = 0; Index < Services->Invites.Num(); ++Index)
	{
		const FQIRNInvite& Invite = Services->Invites[Index];
		// Relies on Invites keeping its newest entry first; that toast alone gets the key hint and
		// the accent outline.
		const bool bNewest = Index == 0;
		UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
		AddToBox(Column, MakeText(TEXT("GAME INVITE"), 12, QIRNUiColors::Accent, true, 200, false), 2.0f, false);
		const TCHAR* ModeText = Invite.Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase) ? TEXT("DEATHMATCH") : TEXT("CO-OP");
		AddToBox(Column, MakeText(FString::Printf(TEXT("%s invited you to %s"), *Invite.From, ModeText), 19, QIRNUiColors::Text, true, 0, false), 6.0f, false);
		if (bNewest)
		{
			const TCHAR* Hint = bGamepad ? TEXT("D-PAD UP  join       D-PAD DOWN  dismiss") : TEXT("F1  join       F2  dismiss");
			AddToBox(Column, MakeText(Hint, 14, QIRNUiColors::Accent, true, 60, false), 0.0f, false);
		}
		UBorder* Toast = MakePanel(ToastFill, FMargin(20.0f, 14.0f, 20.0f, 14.0f), 6.0f, bNewest ? QIRNUiColors::Accent : OlderToastOutline);
		Toast->SetContent(Column);
		AddToBox(ToastBox, Toast, 8.0f, false);
	}
}

void UQIRNOverlayWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	SyncMenuFlag();
	const bool bUsingGamepad = UQIRNHudLibrary::IsUsingGamepad();
	if (bUsingGamepad != bGamepad)
	{
		bGamepad = bUsingGamepad;
		ToastKey.Empty();
		RebuildToasts();
	}
}

void UQIRNOverlayWidget::SyncMenuFlag()
{
	bool bFlag = false;
	if (UUserWidget* Hud = FindTemplateHud())
	{
		// The flag is looked up by name through reflection. With no HUD, or no bool of that name,
		// it reads as false, which closes an open menu.
		if (const FBoolProperty* MenuOpen = CastField<FBoolProperty>(Hud->GetClass()->FindPropertyByName(TEXT("MenuOpen"))))
		{
			bFlag = MenuOpen->GetPropertyValue_InContainer(Hud);
		}
	}
	if (bFlag != bMenuOpen)
	{
		SetMenuOpen(bFlag);
	}
}

UUserWidget* UQIRNOverlayWidget::FindTemplateHud()
{
	// The weak pointer empties itself when the HUD is destroyed, and the search below runs again.
	// A failed search is not remembered, so it repeats on the next call.
	if (UUserWidget* Cached = TemplateHud.Get())
	{
		return Cached;
	}
	const UWorld* World = GetWorld();
	const APlayerController* Player = GetOwningPlayer();
	for (TObjectIterator<UUserWidget> It; It; ++It)
	{
		UUserWidget* Widget = *It;
		// The iterator walks the widgets of the whole process, including class defaults and those
		// of other worlds or players.
		if (Widget->HasAnyFlags(RF_ClassDefaultObject) || Widget->GetWorld() != World || Widget->GetOwningPlayer() != Player)
		{
			continue;
		}
		if (Widget->GetClass()->GetName().StartsWith(TEXT("WBP_QIRN_HUD"), ESearchCase::IgnoreCase) && Widget->IsInViewport())
		{
			TemplateHud = Widget;
			return Widget;
		}
	}
	return nullptr;
}

void UQIRNOverlayWidget::SetMenuOpen(bool bOpen)
{
	bMenuOpen = bOpen;
	APlayerController* Player = GetOwningPlayer();
	if (!Player)
	{
		return;
	}
	UWorld* World = GetWorld();
	// Only a standalone game is paused; a networked match runs on behind the menu.
	const bool bStandalone = World && UQIRNNetLibrary::GetEffectiveNetMode(World) == 0;
	if (bOpen)
	{
		UQIRNAudio::PlayUiSound(this, TEXT("UI_Open"), 1.0f);
		Pause = CreateWidget<UQIRNPauseWidget>(Player, UQIRNPauseWidget::StaticClass());
		if (Pause)
		{
			// The menu needs this HUD to close itself: without it CloseMenu has no flag to clear.
			Pause->TemplateHud = FindTemplateHud();
			Pause->AddToViewport(PauseZOrder);
		}
		Player->SetShowMouseCursor(true);
		FInputModeGameAndUI Mode;
		// Focus has to go into the menu, or its key handling would not see Escape or the
		// controller buttons.
		Mode.SetWidgetToFocus(Pause ? Pause->TakeWidget() : TSharedPtr<SWidget>());
		Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
		Mode.SetHideCursorDuringCapture(false);
		Player->SetInputMode(Mode);
		if (bStandalone)
		{
			Player->SetPause(true);
		}
		return;
	}
	if (Pause)
	{
		UQIRNAudio::PlayUiSound(this, TEXT("UI_Close"), 1.0f);
		Pause->RemoveFromParent();
		Pause = nullptr;
	}
	// The menu may have lifted the pause already when a restart or leave was confirmed.
	// bStandalone implies a valid World.
	if (bStandalone && World->IsPaused())
	{
		Player->SetPause(false);
	}
	Player->SetShowMouseCursor(false);
	Player->SetInputMode(FInputModeGameOnly());
}

void UQIRNOverlayWidget::NativeDestruct()
{
	if (UQIRNOnline* Services = Online.Get())
	{
		// The widget can live on until garbage collection, so without this it would go on
		// answering OnChanged while off screen.
		Services->OnChanged.Remove(OnlineChangedHandle);
	}
	// The pause menu is a viewport widget of its own and would stay on screen after the overlay
	// has gone.
	if (Pause)
	{
		Pause->RemoveFromParent();
		Pause = nullptr;
	}
	Super::NativeDestruct();
}
