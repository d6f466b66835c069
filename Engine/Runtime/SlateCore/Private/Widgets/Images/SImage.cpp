/*
 * Shows a brush tinted by its own colour and the inherited one, and asks for the brush's image
 * size unless an override is set.
 */
#include "Widgets/Images/SImage.h"

void SImage::Construct(const FArguments& InArgs)
{
	SetImage(InArgs._Image);
	ColorAndOpacity = InArgs._ColorAndOpacity;
}

void SImage::SetImage(const FSlateBrush* InBrush)
{
	// The brush is copied, so the caller's need not stay alive; the flag tells a null brush from a
	// default one.
	bHasBrush = InBrush != nullptr;
	Brush = InBrush ? *InBrush : FSlateBrush();
}

FVector2D SImage::ComputeDesiredSize(float) const
{
	if (DesiredSizeOverride.IsSet())
	{
		return DesiredSizeOverride.GetValue();
	}
	return bHasBrush ? Brush.ImageSize : FVector2D::ZeroVector;
}

int32 SImage::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	if (bHasBrush)
	{
		MakeTintedBrushBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Brush, ColorAndOpacity * InWidgetStyle.GetColorAndOpacityTint());
	}
	return LayerId;
}
