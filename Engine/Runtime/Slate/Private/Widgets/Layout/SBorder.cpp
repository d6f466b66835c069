/*
 * Paints an optional background brush and then its content one layer higher. The brush is chosen
 * through GetCurrentBrush at paint time.
 */
#include "Widgets/Layout/SBorder.h"

void SBorder::Construct(const FArguments& InArgs)
{
	SetBorderImage(InArgs._BorderImage);
	BorderBackgroundColor = InArgs._BorderBackgroundColor;
	SetPadding(InArgs._Padding);
	SetContent(InArgs._Content);
}

void SBorder::SetBorderImage(const FSlateBrush* InBrush)
{
	// The brush is copied, so the caller's need not outlive this call. The flag records a null,
	// which the default brush alone couldn't show.
	bHasBrush = InBrush != nullptr;
	Brush = InBrush ? *InBrush : FSlateBrush();
}

int32 SBorder::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	if (const FSlateBrush* Current = GetCurrentBrush())
	{
		MakeTintedBrushBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), *Current, BorderBackgroundColor * InWidgetStyle.GetColorAndOpacityTint());
	}
	// The content moves up a layer even when no background was drawn.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled);
}
