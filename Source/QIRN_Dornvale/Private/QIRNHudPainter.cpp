/*
 * Draws the HUD's boxes, text, icons, key chips and lines as Slate elements in the local space of
 * one Geometry. Boxes and text shadows go on Layer, while text, icons and lines go on Layer + 1,
 * so they stay above boxes of the same painter whatever the call order. Box colours pass through
 * AdjustAlpha; the others are used as given. Positions are taken unscaled from the caller, and
 * Scale enters only through the painter's own measures, such as the shadow offset and the chip
 * sizes.
 */
#include "QIRNHudPainter.h"
#include "Engine/Texture2D.h"

#include <cmath>

namespace QIRNHudColors
{
	// FromSRGBColor converts the hex bytes to linear values, which Slate tints expect; bytes
	// merely divided by 255 would look too bright.
	const FLinearColor HudText = FLinearColor::FromSRGBColor(FColor(0xF2, 0xF4, 0xF7));
	const FLinearColor HudAlly = FLinearColor::FromSRGBColor(FColor(0x4A, 0xA8, 0xFF));
	const FLinearColor HudEnemy = FLinearColor::FromSRGBColor(FColor(0xFF, 0x4D, 0x3D));
	const FLinearColor HudGold = FLinearColor::FromSRGBColor(FColor(0xF2, 0xC1, 0x4E));
	const FLinearColor HudGrey = FLinearColor::FromSRGBColor(FColor(0xC9, 0xCC, 0xD4));
	const FLinearColor HudPanel = FLinearColor::FromSRGBColor(FColor(0x08, 0x0A, 0x0E));
	const FLinearColor HudWhite(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor HudBlack(0.0f, 0.0f, 0.0f, 1.0f);
}

namespace
{
	constexpr float InvisibleAlpha = 0.001f;
	constexpr float AlphaCurve = 1.6f;
	constexpr float LightLuminance = 0.8f;
	constexpr float DarkLuminance = 0.12f;
	constexpr float ShadowAlpha = 0.55f;
	constexpr float MinAngle = 0.0001f;

	// Key chips, in design units.
	constexpr float ChipPadding = 10.0f;
	constexpr float ChipSide = 24.0f;
	constexpr float ChipRadius = 4.0f;
	constexpr float ChipOutline = 1.5f;
	constexpr float ChipFillAlpha = 0.5f;
	constexpr float ChipOutlineAlpha = 0.75f;
}

// Derives the rows from the texture's proportions, taking the cells as square: 8 columns on a 1024
// by 512 atlas give 8 * 512 / 1024 = 4. Without a usable texture it divides the icon count and
// rounds up, so 17 icons in 8 columns need 3 rows. The result is at least 1.
int32 FQIRNHudPainter::ComputeIconRows(const UTexture2D* Icons, int32 Columns, int32 IconCount)
{
	const int32 Cols = FMath::Max(Columns, 1);
	if (Icons && Icons->GetSizeX() > 0)
	{
		return FMath::Max(1, FMath::FloorToInt(static_cast<double>(Cols) * Icons->GetSizeY() / Icons->GetSizeX() + 0.5));
	}
	return FMath::Max(1, (FMath::Max(IconCount, 0) + Cols - 1) / Cols);
}

// Bends the alpha of translucent colours by their brightness: light ones become more transparent,
// dark ones more opaque, and those between stay as they are. At alpha 0.5, white drops to 0.5 ^
// 1.6, about 0.33, and black rises to about 0.67. Opaque and fully transparent colours pass
// unchanged.
FLinearColor FQIRNHudPainter::AdjustAlpha(const FLinearColor& Colour)
{
	if (Colour.A >= 0.999f || Colour.A <= 0.0f)
	{
		return Colour;
	}
	// The Rec. 709 luminance weights, which apply to linear colour values such as these.
	const float Luminance = 0.2126f * Colour.R + 0.7152f * Colour.G + 0.0722f * Colour.B;
	FLinearColor Result = Colour;
	if (Luminance > LightLuminance)
	{
		Result.A = std::pow(Colour.A, AlphaCurve);
	}
	else if (Luminance < DarkLuminance)
	{
		Result.A = 1.0f - std::pow(1.0f - Colour.A, AlphaCurve);
	}
	return Result;
}

FPaintGeometry FQIRNHudPainter::Area(const FVector2D& Position, const FVector2D& Size) const
{
	return Geometry.ToPaintGeometry(Size, FSlateLayoutTransform(Position));
}

void FQIRNHudPainter::FillRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Colour) const
{
	if (Colour.A <= InvisibleAlpha)
	{
		return;
	}
	FSlateDrawElement::MakeBox(Elements, Layer, Area(Position, Size), &BoxBrush, ESlateDrawEffect::None, AdjustAlpha(Colour));
}

void FQIRNHudPainter::RoundedBox(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Fill, float Radius, float OutlineWidth,
	const FLinearColor& OutlineColour) const
{
	// Skipped only when neither part would show: a transparent fill with a visible outline is
	// still drawn. The negated comparison treats a NaN width as no outline.
	if (Fill.A <= InvisibleAlpha && (!(OutlineWidth > 0.0f) || OutlineColour.A <= InvisibleAlpha))
	{
		return;
	}
	const FLinearColor AdjustedFill = AdjustAlpha(Fill);
	FSlateBrush Brush;
	Brush.DrawAs = ESlateBrushDrawType::RoundedBox;
	Brush.TintColor = AdjustedFill;
	Brush.OutlineSettings = FSlateBrushOutlineSettings(FVector4(Radius, Radius, Radius, Radius), AdjustAlpha(OutlineColour), FMath::Max(OutlineWidth, 0.0f));
	FSlateDrawElement::MakeBox(Elements, Layer, Area(Position, Size), &Brush, ESlateDrawEffect::None, AdjustedFill);
}

void FQIRNHudPainter::Text(const FString& InText, const FVector2D& Position, const FSlateFontInfo& Font, const FLinearColor& Colour, bool bShadow) const
{
	if (InText.IsEmpty() || Colour.A <= InvisibleAlpha)
	{
		return;
	}
	if (bShadow)
	{
		// The shadow lies one scaled unit lower, since Y grows downwards, and takes its opacity
		// from the text, so both fade together. The size of one by one does not clip the text,
		// which runs on from its position.
		const FLinearColor Shadow = QIRNHudColors::HudBlack.CopyWithNewOpacity(Colour.A * ShadowAlpha);
		FSlateDrawElement::MakeText(Elements, Layer, Area(Position + FVector2D(0.0, Scale), FVector2D(1.0, 1.0)), InText, Font,
			ESlateDrawEffect::None, Shadow);
	}
	FSlateDrawElement::MakeText(Elements, Layer + 1, Area(Position, FVector2D(1.0, 1.0)), InText, Font, ESlateDrawEffect::None, Colour);
}

FVector2D FQIRNHudPainter::Measure(const FString& InText, const FSlateFontInfo& Font) const
{
	// Measured at font scale 1, so the result is in the same local units as the positions.
	return FontMeasure->Measure(InText, Font, 1.0f);
}

// Returns the measured size even when nothing is drawn, so a caller can place the next item by it.
// A text 80 wide around 500 starts at 460.
FVector2D FQIRNHudPainter::TextCentred(const FString& InText, float CentreX, float TopY, const FSlateFontInfo& Font, const FLinearColor& Colour,
	bool bShadow) const
{
	const FVector2D Size = Measure(InText, Font);
	Text(InText, FVector2D(CentreX - Size.X * 0.5, TopY), Font, Colour, bShadow);
	return Size;
}

FVector2D FQIRNHudPainter::TextRight(const FString& InText, float RightX, float TopY, const FSlateFontInfo& Font, const FLinearColor& Colour,
	bool bShadow) const
{
	const FVector2D Size = Measure(InText, Font);
	Text(InText, FVector2D(RightX - Size.X, TopY), Font, Colour, bShadow);
	return Size;
}

void FQIRNHudPainter::Icon(const FString& Name, const FVector2D& Centre, float Size, const FLinearColor& Colour, float Angle) const
{
	const int32* Found = IconIndex.Find(Name);
	if (!Found || !IconBrush.GetResourceObject() || Colour.A <= InvisibleAlpha)
	{
		return;
	}
	const int32 Cols = FMath::Max(IconColumns, 1);
	const int32 Rows = FMath::Max(IconRows, 1);
	const int32 Cell = *Found;
	// A cell outside the atlas has nothing to show.
	if (Cell < 0 || static_cast<int64>(Cell) >= static_cast<int64>(Cols) * Rows)
	{
		return;
	}
	// Cell / Cols is an integer division, while the stored doubles keep the fractions in the UV
	// region. Cell 10 of an 8 by 4 atlas is column 2, row 1, and covers (0.25, 0.25) to (0.375,
	// 0.5).
	const double Column = Cell % Cols;
	const double Row = Cell / Cols;
	// Works on a copy because the region differs from icon to icon and IconBrush is shared by all
	// of them.
	FSlateBrush Brush = IconBrush;
	Brush.SetUVRegion(FBox2f(FVector2D(Column / Cols, Row / Rows), FVector2D((Column + 1) / Cols, (Row + 1) / Rows)));
	const FPaintGeometry Box = Area(Centre - FVector2D(Size, Size) * 0.5, FVector2D(Size, Size));
	// The angle is in radians and turns the icon about its middle, which is what the unset
	// rotation point means. Angles close to zero use the plain box.
	if (FMath::Abs(Angle) >= MinAngle)
	{
		FSlateDrawElement::MakeRotatedBox(Elements, Layer + 1, Box, &Brush, ESlateDrawEffect::None, Angle, TOptional<FVector2D>(),
			ERotationSpace::RelativeToElement, Colour);
	}
	else
	{
		FSlateDrawElement::MakeBox(Elements, Layer + 1, Box, &Brush, ESlateDrawEffect::None, Colour);
	}
}

// Returns the chip's width so that the caller can continue beside it. An empty key still draws the
// chip, without text.
float FQIRNHudPainter::KeyChip(const FString& Key, const FVector2D& Position, const FSlateFontInfo& Font) const
{
	const FVector2D TextSize = Measure(Key, Font);
	// Uses the same function that callers can measure with, so a reserved width matches the drawn
	// one.
	const float Width = KeyChipWidth(Key, Font);
	const float Height = ChipSide * Scale;
	RoundedBox(Position, FVector2D(Width, Height), QIRNHudColors::HudPanel.CopyWithNewOpacity(ChipFillAlpha), ChipRadius * Scale, ChipOutline * Scale,
		QIRNHudColors::HudWhite.CopyWithNewOpacity(ChipOutlineAlpha));
	const FVector2D TextPosition(Position.X + (Width - TextSize.X) * 0.5, Position.Y + (Height - TextSize.Y) * 0.5);
	if (!Key.IsEmpty())
	{
		FSlateDrawElement::MakeText(Elements, Layer + 1, Area(TextPosition, FVector2D(1.0, 1.0)), Key, Font, ESlateDrawEffect::None,
			QIRNHudColors::HudWhite);
	}
	return Width;
}

float FQIRNHudPainter::KeyChipWidth(const FString& Key, const FSlateFontInfo& Font) const
{
	// At Scale 1 a text 30 wide gives a chip of 40. One 8 wide would give 18 and is widened to 24,
	// which makes the chip square.
	return FMath::Max(ChipPadding * Scale + static_cast<float>(Measure(Key, Font).X), ChipSide * Scale);
}

void FQIRNHudPainter::Lines(const TArray<FVector2D>& Points, const FLinearColor& Colour, float Thickness) const
{
	if (Colour.A <= InvisibleAlpha)
	{
		return;
	}
	// The area spans the whole geometry from its origin, so Points are plain local coordinates.
	// The true switches on antialiasing.
	FSlateDrawElement::MakeLines(Elements, Layer + 1, Area(FVector2D(0.0, 0.0), Geometry.GetLocalSize()), Points, ESlateDrawEffect::None, Colour,
		true, Thickness);
}
