#pragma once

#include "CoreMinimal.h"
#include "Fonts/FontMeasure.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/SlateBrush.h"

class UTexture2D;

// The match HUD's palette (linear colours).
namespace QIRNHudColors
{
	extern const FLinearColor HudText;
	extern const FLinearColor HudAlly;
	extern const FLinearColor HudEnemy;
	extern const FLinearColor HudGold;
	extern const FLinearColor HudGrey;
	// Always used with an alpha of its own.
	extern const FLinearColor HudPanel;
	extern const FLinearColor HudWhite;
	extern const FLinearColor HudBlack;
}

// The match HUD's paint context, made once per paint: where it draws, the base layer, the UI
// scale, the brushes and icon atlas, and the font measure service. Positions and sizes are the
// widget's local units; nothing is kept between paints.
struct FQIRNHudPainter
{
	const FGeometry& Geometry;
	FSlateWindowElementList& Elements;
	int32 Layer = 0;
	float Scale = 1.0f;
	const FSlateBrush& BoxBrush;
	const FSlateBrush& IconBrush;
	const TMap<FString, int32>& IconIndex;
	int32 IconColumns = 10;
	int32 IconRows = 1;
	TSharedRef<FSlateFontMeasure> FontMeasure;

	// The atlas rows: columns x height / width to the nearest (halves up) with the texture, else
	// enough rows for the named icons; at least 1.
	static int32 ComputeIconRows(const UTexture2D* Icons, int32 Columns, int32 IconCount);
	// Light colours grow more transparent and dark ones more opaque; others and alpha 0 or 1 stay.
	static FLinearColor AdjustAlpha(const FLinearColor& Colour);

	void FillRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Colour) const;
	void RoundedBox(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Fill, float Radius, float OutlineWidth,
		const FLinearColor& OutlineColour) const;
	// Text at Layer + 1, with a black drop shadow one scaled unit lower at Layer.
	void Text(const FString& InText, const FVector2D& Position, const FSlateFontInfo& Font, const FLinearColor& Colour, bool bShadow) const;
	// Centred on CentreX, or ending at RightX; both answer the measured size, also when nothing is drawn.
	FVector2D TextCentred(const FString& InText, float CentreX, float TopY, const FSlateFontInfo& Font, const FLinearColor& Colour, bool bShadow) const;
	FVector2D TextRight(const FString& InText, float RightX, float TopY, const FSlateFontInfo& Font, const FLinearColor& Colour, bool bShadow) const;
	FVector2D Measure(const FString& InText, const FSlateFontInfo& Font) const;
	// The named atlas icon, Size square, centred on Centre, turned by Angle (radians).
	void Icon(const FString& Name, const FVector2D& Centre, float Size, const FLinearColor& Colour, float Angle) const;
	// A key shown as a small cap; answers its width.
	float KeyChip(const FString& Key, const FVector2D& Position, const FSlateFontInfo& Font) const;
	float KeyChipWidth(const FString& Key, const FSlateFontInfo& Font) const;
	void Lines(const TArray<FVector2D>& Points, const FLinearColor& Colour, float Thickness) const;

private:
	FPaintGeometry Area(const FVector2D& Position, const FVector2D& Size) const;
};
