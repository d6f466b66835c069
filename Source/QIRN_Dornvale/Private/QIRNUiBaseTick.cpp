/*
 * Animates a widget from its own tick: a fade with a short slide on opening, then marker, text and
 * scale changes that follow focus and hover. NativeConstruct resets the clock, and NativeTick
 * advances Age before the steps that read it. FocusMarkers and HoverScaled are read through weak
 * pointers, so entries may go stale between ticks. LastHovered carries the focus of one tick into
 * the next, to detect a move.
 */
#include "QIRNUiBase.h"

#include "Components/Button.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "QIRNAudio.h"

namespace
{
	constexpr float FadeSeconds = 0.5f;
	// 1 / 0.22 s: the fade reaches full opacity after 0.22 s.
	constexpr float FadeRate = 4.5454545f;
	constexpr float SlideDistance = 14.0f;
	const FVector2D FocusedScale(1.035, 1.035);
	const FLinearColor FocusedTint(1.9f, 1.7f, 1.2f, 1.0f);
}

void UQIRNUiBase::NativeConstruct()
{
	Super::NativeConstruct();
	Age = 0.0f;
	bFadeFinished = false;
	if (bFadeIn)
	{
		// Hidden at once, so that nothing shows at full opacity before the first tick.
		SetRenderOpacity(0.0f);
	}
}

void UQIRNUiBase::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	Age += InDeltaTime;
	TickFade();
	TickFocusMarkers();
	TickFocusHighlight();
}

void UQIRNUiBase::TickFade()
{
	if (!bFadeIn || bFadeFinished)
	{
		return;
	}
	if (Age < FadeSeconds)
	{
		const float A = FMath::Clamp(Age * FadeRate, 0.0f, 1.0f);
		SetRenderOpacity(A);
		// The slide shrinks with the square of what is left: at Age 0.11, A is 0.5 and the offset
		// is 14 * 0.25 = 3.5.
		SetRenderTranslation(FVector2D(0.0, SlideDistance * (1.0f - A) * (1.0f - A)));
		return;
	}
	// A first tick of half a second or more still ends the fade in full view.
	SetRenderOpacity(1.0f);
	SetRenderTranslation(FVector2D::ZeroVector);
	bFadeFinished = true;
}

void UQIRNUiBase::TickFocusMarkers()
{
	for (const FQIRNFocusMarker& Entry : FocusMarkers)
	{
		UButton* Button = Entry.Button.Get();
		if (!Button)
		{
			continue;
		}
		const bool bActive = Button->HasKeyboardFocus() || Button->IsHovered();
		if (USizeBox* Marker = Entry.Marker.Get())
		{
			Marker->SetVisibility(bActive ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Hidden);
		}
		if (UTextBlock* Title = Entry.Title.Get())
		{
			// bDanger outranks focus, so such a title shows focus only by its shift and marker.
			Title->SetColorAndOpacity(FSlateColor(Entry.bDanger ? QIRNUiColors::Bad : bActive ? QIRNUiColors::Accent : QIRNUiColors::Text));
			Title->SetRenderTranslation(bActive ? FVector2D(6.0, 0.0) : FVector2D::ZeroVector);
		}
	}
}

void UQIRNUiBase::TickFocusHighlight()
{
	// Must come first: the second loop below uses its pointers without a null check.
	HoverScaled.RemoveAll([](const TWeakObjectPtr<UWidget>& Entry) { return !Entry.IsValid(); });

	UWidget* Focused = nullptr;
	for (const FQIRNFocusMarker& Entry : FocusMarkers)
	{
		UButton* Button = Entry.Button.Get();
		if (Button && Button->HasKeyboardFocus())
		{
			Focused = Button;
		}
	}
	for (const TWeakObjectPtr<UWidget>& Entry : HoverScaled)
	{
		UWidget* Widget = Entry.Get();
		const bool bFocused = Widget->HasKeyboardFocus() || Widget->HasAnyUserFocus();
		if (bFocused)
		{
			Focused = Widget;
		}
		Widget->SetRenderScale(bFocused ? FocusedScale : FVector2D(1.0, 1.0));
		if (UButton* Button = Cast<UButton>(Widget))
		{
			Button->SetBackgroundColor(bFocused ? FocusedTint : FLinearColor::White);
		}
	}

	// The mouse has the style's hover sound; keyboard and gamepad focus moving between buttons
	// have this one.
	if (Focused != LastHovered.Get() && Focused && LastHovered.IsValid() && !Focused->IsHovered())
	{
		UQIRNAudio::PlayUiSound(this, FName(TEXT("UI_Hover")), 1.0f);
	}
	// Null is stored too, so focus that returns after a tick without any makes no sound.
	LastHovered = Focused;
}
