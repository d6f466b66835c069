/*
 * Shows text through a Slate text block that holds the text, font, colors, shadow and wrapping,
 * with accessors here that forward to it. Because nothing is cached on this side, a getter
 * reflects the Slate widget's current state.
 */
#include "Components/TextBlock.h"
#include "Styling/CoreStyle.h"

UTextBlock::UTextBlock(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Gives a new block the regular core font at size 24 until SetFont replaces it.
	MyWidget = SNew(STextBlock).Font(FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), 24.0f));
	Slate().SetShadowOffset(FVector2D(1.0, 1.0));
	// The text itself takes no pointer hits, so a label inside a button does not block the click.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

void UTextBlock::SetText(const FText& InText) { Slate().SetText(InText); }
FText UTextBlock::GetText() const { return Slate().GetText(); }
void UTextBlock::SetFont(const FSlateFontInfo& InFontInfo) { Slate().SetFont(InFontInfo); }
// Returns a reference, as do the color and shadow getters; copy it to keep the old value across a
// setter call.
const FSlateFontInfo& UTextBlock::GetFont() const { return Slate().GetFont(); }
void UTextBlock::SetColorAndOpacity(const FSlateColor& InColorAndOpacity) { Slate().SetColorAndOpacity(InColorAndOpacity); }
const FSlateColor& UTextBlock::GetColorAndOpacity() const { return Slate().GetColorAndOpacity(); }
void UTextBlock::SetShadowOffset(const FVector2D& InShadowOffset) { Slate().SetShadowOffset(InShadowOffset); }
const FVector2D& UTextBlock::GetShadowOffset() const { return Slate().GetShadowOffset(); }
void UTextBlock::SetShadowColorAndOpacity(const FLinearColor& InShadowColorAndOpacity) { Slate().SetShadowColorAndOpacity(InShadowColorAndOpacity); }
const FLinearColor& UTextBlock::GetShadowColorAndOpacity() const { return Slate().GetShadowColorAndOpacity(); }
void UTextBlock::SetAutoWrapText(bool bInAutoTextWrap) { Slate().SetAutoWrapText(bInAutoTextWrap); }
bool UTextBlock::GetAutoWrapText() const { return Slate().GetAutoWrapText(); }
void UTextBlock::SetJustification(ETextJustify::Type InJustification) { Slate().SetJustification(InJustification); }
