/*
 * Wraps one child and adjusts the size it asks for, first by limits and then by fixed overrides.
 */
#include "Widgets/Layout/SBox.h"

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	SetContent(InArgs._Content);
}

FVector2D SBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	FVector2D Size = SCompoundWidget::ComputeDesiredSize(LayoutScaleMultiplier);
	if (MinDesiredWidth.IsSet())
	{
		Size.X = FMath::Max<double>(Size.X, MinDesiredWidth.GetValue());
	}
	// Applied after the minimum, so the maximum wins: 200 and 100 give 100. A width override
	// replaces both.
	if (MaxDesiredWidth.IsSet())
	{
		Size.X = FMath::Min<double>(Size.X, MaxDesiredWidth.GetValue());
	}
	if (WidthOverride.IsSet())
	{
		Size.X = WidthOverride.GetValue();
	}
	if (HeightOverride.IsSet())
	{
		Size.Y = HeightOverride.GetValue();
	}
	return Size;
}
