#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/SCompoundWidget.h"

// A brush behind one child: the brush tinted by the background colour, the child inside the
// padding.
class SBorder : public SCompoundWidget
{
public:
	struct FArguments
	{
		FArguments& BorderImage(const FSlateBrush* InBrush) { _BorderImage = InBrush; return *this; }
		FArguments& BorderBackgroundColor(const FLinearColor& InColor) { _BorderBackgroundColor = InColor; return *this; }
		FArguments& Padding(const FMargin& InPadding) { _Padding = InPadding; return *this; }
		FArguments& operator[](const TSharedRef<SWidget>& InContent) { _Content = InContent; return *this; }
		const FSlateBrush* _BorderImage = nullptr;
		FLinearColor _BorderBackgroundColor = FLinearColor::White;
		FMargin _Padding = FMargin(2.0f);
		TSharedRef<SWidget> _Content = SNullWidget::NullWidget;
	};

	void Construct(const FArguments& InArgs);
	// The brush is copied; null draws nothing.
	void SetBorderImage(const FSlateBrush* InBrush);
	const FSlateBrush* GetBorderImage() const { return bHasBrush ? &Brush : nullptr; }
	void SetBorderBackgroundColor(const FLinearColor& InColor) { BorderBackgroundColor = InColor; }
	const FLinearColor& GetBorderBackgroundColor() const { return BorderBackgroundColor; }

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
	// The brush drawn now; a button changes it with its state.
	virtual const FSlateBrush* GetCurrentBrush() const { return GetBorderImage(); }

private:
	FSlateBrush Brush;
	bool bHasBrush = false;
	FLinearColor BorderBackgroundColor = FLinearColor::White;
};
