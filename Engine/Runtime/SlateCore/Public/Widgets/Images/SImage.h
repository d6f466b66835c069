#pragma once

#include "Misc/Optional.h"
#include "Styling/SlateBrush.h"
#include "Widgets/SWidget.h"

// A brush filling the widget, tinted by its colour; it wants the brush's image size.
class SImage : public SWidget
{
public:
	struct FArguments
	{
		FArguments& Image(const FSlateBrush* InBrush) { _Image = InBrush; return *this; }
		FArguments& ColorAndOpacity(const FLinearColor& InColor) { _ColorAndOpacity = InColor; return *this; }
		const FSlateBrush* _Image = nullptr;
		FLinearColor _ColorAndOpacity = FLinearColor::White;
	};

	void Construct(const FArguments& InArgs);
	// The brush is copied.
	void SetImage(const FSlateBrush* InBrush);
	const FSlateBrush& GetImage() const { return Brush; }
	void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity; }
	// The desired size whatever the brush; unset, the brush's size.
	void SetDesiredSizeOverride(const TOptional<FVector2D>& InDesiredSizeOverride) { DesiredSizeOverride = InDesiredSizeOverride; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	FSlateBrush Brush;
	bool bHasBrush = false;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	TOptional<FVector2D> DesiredSizeOverride;
};
