/*
 * Covers the screen after a map has loaded until the world is fit to be seen, then fades out and
 * removes itself. The widget tree is built once in code, and NativeTick drives the rest: it moves
 * the bar, blocks the player's input, asks IsWorldReady and finally runs the fade. FadeTime holds
 * the phase, negative while waiting and counting up from zero while fading. Input is released as
 * the fade begins, or in NativeDestruct if the widget goes earlier.
 */
#include "QIRNLoadingCover.h"

#include "Blueprint/WidgetTree.h"
#include "Brushes/SlateColorBrush.h"
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/Image.h"
#include "Components/Overlay.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "ContentStreaming.h"
#include "Engine/LevelStreaming.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "QIRNLoadingScreen.h"
#include "UObject/UnrealType.h"

namespace
{
	const TCHAR* const BackgroundPath = TEXT("/Game/QIRN/FPS/UI/T_QIRN_MenuBG.T_QIRN_MenuBG");
	const FName NAME_CurrentWeapon(TEXT("Current Weapon"));

	// The readiness limits: shown at least, held for a weapon at most, for streaming at most,
	// shown at most.
	constexpr float MinimumSeconds = 2.5f;
	constexpr float WeaponWaitSeconds = 10.0f;
	constexpr float StreamingWaitSeconds = 7.0f;
	constexpr float MaximumSeconds = 20.0f;
	constexpr float FadeSeconds = 0.7f;

	// The bar: 140 units wide on a 420-unit track, one sweep every 1 / 0.55 s.
	constexpr float SweepRate = 0.55f;
	constexpr float BarWidth = 140.0f;
	// Track plus bar, 420 + 140, so that a sweep starts and ends with the bar wholly outside the
	// track.
	constexpr float SweepLength = 560.0f;

	void AddFullScreen(UCanvasPanel* Canvas, UWidget* Layer)
	{
		UCanvasPanelSlot* LayerSlot = Canvas->AddChildToCanvas(Layer);
		LayerSlot->SetAnchors(FAnchors(0.0f, 0.0f, 1.0f, 1.0f));
		LayerSlot->SetOffsets(FMargin(0.0f));
	}
}

UQIRNLoadingCover::UQIRNLoadingCover(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UQIRNLoadingCover::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	bFadeIn = false;
	UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>();
	WidgetTree->RootWidget = Root;

	UBorder* Fill = WidgetTree->ConstructWidget<UBorder>();
	// Canvas children draw in the order they are added: this opaque fill, the picture at 35
	// percent, the dimming, then the text.
	Fill->SetBrush(FSlateColorBrush(FLinearColor(0.006f, 0.007f, 0.011f, 1.0f)));
	AddFullScreen(Root, Fill);
	UImage* Picture = WidgetTree->ConstructWidget<UImage>();
	if (UTexture2D* Texture = LoadObject<UTexture2D>(nullptr, BackgroundPath))
	{
		Picture->SetBrushFromTexture(Texture, false);
	}
	else
	{
		// Without its texture the picture stays empty.
		FSlateBrush Empty;
		Empty.DrawAs = ESlateBrushDrawType::NoDrawType;
		Picture->SetBrush(Empty);
	}
	Picture->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 0.35f));
	AddFullScreen(Root, Picture);
	UBorder* Dimming = WidgetTree->ConstructWidget<UBorder>();
	Dimming->SetBrush(FSlateColorBrush(FLinearColor(0.0f, 0.0f, 0.0f, 0.55f)));
	AddFullScreen(Root, Dimming);

	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>();
	UCanvasPanelSlot* ColumnSlot = Root->AddChildToCanvas(Column);
	// Anchor and alignment both sit at the bottom left, so the column grows upwards from 80 units
	// above the screen's lower edge.
	ColumnSlot->SetAnchors(FAnchors(0.0f, 1.0f));
	ColumnSlot->SetAlignment(FVector2D(0.0, 1.0));
	ColumnSlot->SetPosition(FVector2D(90.0, -80.0));
	ColumnSlot->SetAutoSize(true);
	AddToBox(Column, MakeText(TEXT("GRENDALE  \u00B7  ORVANNE"), 13, QIRNUiColors::Accent, true, 300, false), 4.0f, false);
	AddToBox(Column, MakeText(TEXT("VANTOREL"), 60, QIRNUiColors::Text, true, 10, false), 22.0f, false);
	Status = MakeText(TEXT("GETTING THE MUSEUM READY"), 15, QIRNUiColors::Accent, true, 150, false);
	AddToBox(Column, Status, 10.0f, false);
	UOverlay* Track = nullptr;
	USizeBox* TrackBox = MakeTrack(420.0f, 3.0f, FLinearColor(1.0f, 1.0f, 1.0f, 0.12f), Track);
	AddToBox(Column, TrackBox, 14.0f, false);
	// At its own width: a filling slot would stretch it to the tip's 640.
	CastChecked<UVerticalBoxSlot>(TrackBox->Slot)->SetHorizontalAlignment(HAlign_Left);
	USizeBox* BarBox = AddBar(Track, QIRNUiColors::Accent, 3.0f);
	BarBox->SetWidthOverride(BarWidth);
	Bar = BarBox;
	// The bar is moved by a render translation, which layout does not limit; without clipping it
	// would show beside the track.
	Track->SetClipping(EWidgetClipping::ClipToBounds);
	USizeBox* TipBox = WidgetTree->ConstructWidget<USizeBox>();
	TipBox->SetWidthOverride(640.0f);
	TipBox->SetContent(MakeText(QIRNLoadingScreen::ChooseTip(), 17, QIRNUiColors::Muted, false, 0, true));
	AddToBox(Column, TipBox, 0.0f, false);

	// Takes the clicks over the whole screen.
	SetVisibility(ESlateVisibility::Visible);
}

void UQIRNLoadingCover::NativeDestruct()
{
	// The engine counts ignore requests, so the block must be undone exactly once, and only if
	// this widget still holds it.
	if (bInputBlocked)
	{
		bInputBlocked = false;
		if (APlayerController* Player = GetOwningPlayer())
		{
			Player->SetIgnoreMoveInput(false);
			Player->SetIgnoreLookInput(false);
		}
	}
	Super::NativeDestruct();
}

void UQIRNLoadingCover::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	Elapsed += InDeltaTime;
	if (Bar)
	{
		// C runs from 0 to 1 in each sweep and is eased by 3C² - 2C³. Halfway, C = 0.5 gives 560 *
		// 0.5 - 140 = 140, which centres the bar on the track.
		const float C = FMath::Frac(SweepRate * Elapsed);
		Bar->SetRenderTranslation(FVector2D(SweepLength * (3.0f * C * C - 2.0f * C * C * C) - BarWidth, 0.0));
	}
	if (FadeTime >= 0.0f)
	{
		FadeTime += InDeltaTime;
		SetRenderOpacity(1.0f - FMath::Clamp(FadeTime / FadeSeconds, 0.0f, 1.0f));
		if (FadeTime >= FadeSeconds)
		{
			RemoveFromParent();
		}
		// Once fading, readiness is not asked again, so late streaming cannot bring the cover or
		// the input block back.
		return;
	}
	// Repeated every tick because the owning player may not exist yet; once the block is set, the
	// call does nothing.
	SetInputBlocked(true);
	if (IsWorldReady())
	{
		FadeTime = 0.0f;
		if (Status)
		{
			Status->SetText(FText::FromString(TEXT("READY")));
		}
		SetInputBlocked(false);
	}
}

// Applies the limits from strictest to loosest. At 8 s pending textures no longer hold the cover
// but a missing weapon does, until 10 s; past 20 s it lifts even without a pawn.
bool UQIRNLoadingCover::IsWorldReady() const
{
	const UWorld* World = GetWorld();
	if (!World || Elapsed < MinimumSeconds)
	{
		return false;
	}
	if (Elapsed > MaximumSeconds)
	{
		return true;
	}
	for (const ULevelStreaming* Level : World->GetStreamingLevels())
	{
		if (Level && Level->ShouldBeLoaded() && !Level->IsLevelVisible())
		{
			return false;
		}
	}
	const APlayerController* Player = GetOwningPlayer();
	const APawn* Pawn = Player ? Player->GetPawn() : nullptr;
	if (!Pawn)
	{
		return false;
	}
	// The weapon is looked up by property name, so a pawn class without such an object property
	// skips this wait.
	const FObjectPropertyBase* Weapon = CastField<FObjectPropertyBase>(Pawn->GetClass()->FindPropertyByName(NAME_CurrentWeapon));
	if (Weapon && !Weapon->GetObjectPropertyValue_InContainer(Pawn) && Elapsed < WeaponWaitSeconds)
	{
		return false;
	}
	return IStreamingManager::Get().GetNumWantingResources() == 0 || Elapsed > StreamingWaitSeconds;
}

void UQIRNLoadingCover::SetInputBlocked(bool bBlock)
{
	APlayerController* Player = GetOwningPlayer();
	if (bBlock == bInputBlocked || !Player)
	{
		return;
	}
	// Recorded only when a player receives the calls, which keeps the engine's ignore counters
	// balanced.
	bInputBlocked = bBlock;
	Player->SetIgnoreMoveInput(bBlock);
	Player->SetIgnoreLookInput(bBlock);
}
