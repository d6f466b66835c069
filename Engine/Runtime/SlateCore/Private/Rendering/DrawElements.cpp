/*
 * Turns paint calls into draw elements appended to a window's list. Each Make method drops input
 * that would draw nothing, then has Add fill in the shared fields and sets what its own type
 * needs. Positions, pivots and line points are stored ready for drawing, while the font and line
 * thickness stay unscaled and rely on the element's Scale later.
 */
#include "Rendering/DrawElements.h"

namespace
{
	FSlateDrawElement& Add(FSlateWindowElementList& ElementList, FSlateDrawElement::EElementType Type, int32 Layer, const FPaintGeometry& PaintGeometry,
		const FLinearColor& Tint)
	{
		// The returned reference points into the list, so finish with it before adding another
		// element, which may move the storage.
		FSlateDrawElement& Element = ElementList.AddUninitialized();
		Element.ElementType = Type;
		Element.Layer = Layer;
		Element.Position = PaintGeometry.DrawPosition;
		Element.Size = PaintGeometry.DrawSize;
		Element.Scale = PaintGeometry.DrawScale;
		Element.Tint = Tint;
		return Element;
	}
}

void FSlateDrawElement::MakeBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
	ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	Add(ElementList, EElementType::Box, InLayer, PaintGeometry, InTint).Brush = *InBrush;
}

void FSlateDrawElement::MakeRotatedBox(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const FSlateBrush* InBrush, ESlateDrawEffect InDrawEffects, float AngleRadians, TOptional<FVector2D> RotationPoint, ERotationSpace RotationSpace,
	const FLinearColor& InTint)
{
	if (!InBrush || InBrush->DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	FSlateDrawElement& Element = Add(ElementList, EElementType::RotatedBox, InLayer, PaintGeometry, InTint);
	Element.Brush = *InBrush;
	Element.Angle = AngleRadians;
	if (!RotationPoint.IsSet())
	{
		// Size is already scaled, so the centre needs no Scale.
		Element.RotationPoint = Element.Position + Element.Size * 0.5;
	}
	else if (RotationSpace == ERotationSpace::RelativeToElement)
	{
		// The given point is in local units: position (100, 50), scale 2 and point (10, 5) give
		// (120, 60).
		Element.RotationPoint = Element.Position + RotationPoint.GetValue() * Element.Scale;
	}
	else
	{
		Element.RotationPoint = RotationPoint.GetValue();
	}
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry, const FString& InText,
	const FSlateFontInfo& InFontInfo, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint)
{
	if (InText.IsEmpty())
	{
		return;
	}
	FSlateDrawElement& Element = Add(ElementList, EElementType::Text, InLayer, PaintGeometry, InTint);
	Element.Text = InText;
	Element.Font = InFontInfo;
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& ElementList, int32 InLayer, const FPaintGeometry& PaintGeometry,
	const TArray<FVector2D>& Points, ESlateDrawEffect InDrawEffects, const FLinearColor& InTint, bool bAntialias, float Thickness)
{
	// The rasterizer reads the first point without a check, so shorter lists must stop here.
	if (Points.Num() < 2)
	{
		return;
	}
	FSlateDrawElement& Element = Add(ElementList, EElementType::Lines, InLayer, PaintGeometry, InTint);
	for (const FVector2D& Point : Points)
	{
		Element.Points.Add(PaintGeometry.DrawPosition + Point * PaintGeometry.DrawScale);
	}
	Element.bAntialias = bAntialias;
	Element.Thickness = Thickness;
}
