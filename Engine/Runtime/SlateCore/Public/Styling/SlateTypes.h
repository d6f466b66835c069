#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Sound/SlateSound.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"

// How a text is drawn: font, colour, and its shadow's offset and colour (no shadow at alpha 0).
struct FTextBlockStyle
{
	FTextBlockStyle& SetFont(const FSlateFontInfo& InFont) { Font = InFont; return *this; }
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& InColor) { ColorAndOpacity = InColor; return *this; }

	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FLinearColor::White;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColorAndOpacity = FLinearColor::Transparent;
};

// A button's look in its four states, its content padding (pressed and not) and its sounds.
struct FButtonStyle
{
	FButtonStyle& SetNormal(const FSlateBrush& InBrush) { Normal = InBrush; return *this; }
	FButtonStyle& SetHovered(const FSlateBrush& InBrush) { Hovered = InBrush; return *this; }
	FButtonStyle& SetPressed(const FSlateBrush& InBrush) { Pressed = InBrush; return *this; }
	FButtonStyle& SetDisabled(const FSlateBrush& InBrush) { Disabled = InBrush; return *this; }
	FButtonStyle& SetNormalPadding(const FMargin& InPadding) { NormalPadding = InPadding; return *this; }
	FButtonStyle& SetPressedPadding(const FMargin& InPadding) { PressedPadding = InPadding; return *this; }
	FButtonStyle& SetHoveredSound(const FSlateSound& InSound) { HoveredSlateSound = InSound; return *this; }
	FButtonStyle& SetPressedSound(const FSlateSound& InSound) { PressedSlateSound = InSound; return *this; }

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	FMargin NormalPadding = FMargin(2.0f);
	FMargin PressedPadding = FMargin(2.0f, 3.0f, 2.0f, 1.0f);
	FSlateSound HoveredSlateSound;
	FSlateSound PressedSlateSound;
	FSlateSound ClickedSlateSound;
};

// A text box's backgrounds by state, padding, text style and text colours.
struct FEditableTextBoxStyle
{
	// The engine's default text box look.
	static const FEditableTextBoxStyle& GetDefault();

	FSlateBrush BackgroundImageNormal;
	FSlateBrush BackgroundImageHovered;
	FSlateBrush BackgroundImageFocused;
	FSlateBrush BackgroundImageReadOnly;
	FMargin Padding = FMargin(4.0f, 2.0f, 4.0f, 2.0f);
	FTextBlockStyle TextStyle;
	FSlateColor ForegroundColor = FLinearColor::Black;
	FSlateColor FocusedForegroundColor = FLinearColor::Black;
};
