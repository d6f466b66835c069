/*
 * Builds the default look of an editable text box once and returns it by reference.
 */
#include "Styling/SlateTypes.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Styling/CoreStyle.h"

const FEditableTextBoxStyle& FEditableTextBoxStyle::GetDefault()
{
	static const FEditableTextBoxStyle Default = []
	{
		FEditableTextBoxStyle Style;
		// Normal, hovered and focused share a white rounded fill and differ in outline colour; the
		// read-only brush takes a grey fill and is given no outline.
		Style.BackgroundImageNormal = FSlateRoundedBoxBrush(FLinearColor::White, 2.0f, FLinearColor(0.2f, 0.2f, 0.2f, 1.0f), 1.0f);
		Style.BackgroundImageHovered = FSlateRoundedBoxBrush(FLinearColor::White, 2.0f, FLinearColor(0.4f, 0.4f, 0.4f, 1.0f), 1.0f);
		Style.BackgroundImageFocused = FSlateRoundedBoxBrush(FLinearColor::White, 2.0f, FLinearColor(0.1f, 0.3f, 0.9f, 1.0f), 1.0f);
		Style.BackgroundImageReadOnly = FSlateRoundedBoxBrush(FLinearColor(0.8f, 0.8f, 0.8f, 1.0f), 2.0f);
		Style.TextStyle.Font = FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), 9.0f);
		return Style;
	}();
	return Default;
}
