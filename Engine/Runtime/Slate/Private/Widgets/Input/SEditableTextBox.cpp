/*
 * Measures and paints a text box and reports its text through OnTextCommitted. Commits come from
 * two places, Enter and the loss of focus, and the Enter path silences the other when it clears
 * the focus itself. Measuring and painting both show the hint while the text is empty, and bullets
 * in place of a password.
 */
#include "Widgets/Input/SEditableTextBox.h"
#include "Application/SlateApplicationBase.h"
#include "Framework/Application/SlateApplication.h"

FString SEditableTextBox::GetDisplayedText() const
{
	if (!bIsPassword)
	{
		return Text.ToString();
	}
	FString Bullets;
	// One bullet for each TCHAR, so the real text never reaches the measuring or drawing code.
	for (int32 Index = 0; Index < Text.ToString().Len(); ++Index)
	{
		Bullets += TEXT("\u2022");
	}
	return Bullets;
}

FVector2D SEditableTextBox::ComputeDesiredSize(float) const
{
	const TSharedRef<FSlateFontMeasure> Measure = FSlateApplication::Get().GetRenderer()->GetFontMeasureService();
	const FString Shown = Text.IsEmpty() ? HintText.ToString() : GetDisplayedText();
	// An empty string is measured as a space, so a box with neither text nor hint keeps the height
	// of a line.
	const FVector2D TextSize = Measure->Measure(Shown.IsEmpty() ? FString(TEXT(" ")) : Shown, Style.TextStyle.Font);
	const FVector2D Size = TextSize + Style.Padding.GetDesiredSize();
	// The minimum covers the padding as well: text 40 wide with 10 of padding and a minimum of 100
	// gives 100, not 110.
	return FVector2D(FMath::Max<double>(Size.X, MinimumDesiredWidth), Size.Y);
}

int32 SEditableTextBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool) const
{
	const FLinearColor& Tint = InWidgetStyle.GetColorAndOpacityTint();
	const bool bFocused = HasAnyUserFocus();
	// Read-only wins over focused, and focused over hovered.
	const FSlateBrush& Background = bIsReadOnly ? Style.BackgroundImageReadOnly
		: bFocused							 ? Style.BackgroundImageFocused
		: IsHovered()						 ? Style.BackgroundImageHovered
											 : Style.BackgroundImageNormal;
	MakeTintedBrushBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Background, Tint);
	const FLinearColor Foreground = (bFocused ? Style.FocusedForegroundColor : Style.ForegroundColor).GetSpecifiedColor();
	const bool bHint = Text.IsEmpty();
	const FString Shown = bHint ? HintText.ToString() : GetDisplayedText();
	const FVector2D Size = FSlateApplication::Get().GetRenderer()->GetFontMeasureService()->Measure(Shown, Style.TextStyle.Font);
	// The hint is the text colour at half opacity.
	const FLinearColor Colour = bHint ? Foreground.CopyWithNewOpacity(Foreground.A * 0.5f) : Foreground;
	// Drawn one layer above the background, and that layer is returned so the caller knows the
	// highest one used.
	FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
		AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(FVector2D(Style.Padding.Left, Style.Padding.Top))), Shown, Style.TextStyle.Font,
		ESlateDrawEffect::None, Colour * Tint);
	return LayerId + 1;
}

void SEditableTextBox::Commit(ETextCommit::Type How)
{
	if (OnTextCommitted)
	{
		OnTextCommitted(Text, How);
	}
}

FReply SEditableTextBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// A read-only box leaves Enter unhandled, so it can still serve something else.
	if (InKeyEvent.GetKey() != EKeys::Enter || bIsReadOnly)
	{
		return FReply::Unhandled();
	}
	if (bClearKeyboardFocusOnCommit && HasKeyboardFocus())
	{
		// Committing clears the focus quietly: the commit below is the only one.
		const FOnTextCommitted Saved = MoveTemp(OnTextCommitted);
		// Clearing the focus can call OnFocusLost, which commits; with the callback unset, that
		// commit does nothing.
		OnTextCommitted = nullptr;
		FSlateApplicationBase::Get().ClearKeyboardFocus(EFocusCause::SetDirectly);
		// Must be restored before the commit below, or Enter would report nothing.
		OnTextCommitted = Saved;
	}
	Commit(ETextCommit::OnEnter);
	return FReply::Handled();
}

FReply SEditableTextBox::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	return !bIsReadOnly && MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton ? FReply::Handled() : FReply::Unhandled();
}

void SEditableTextBox::OnFocusLost(EFocusCause)
{
	// The text isn't compared with an earlier value, so losing focus reports it even when it is
	// unchanged.
	Commit(ETextCommit::OnUserMovedFocus);
}
