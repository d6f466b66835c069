/*
 * Keeps a piece count, a set of motion flags and a brush for a widget without children, set
 * through chained FArguments calls or through setters. The setters only store their value.
 */
#pragma once

#include "Styling/SlateBrush.h"
#include "Widgets/SWidget.h"

// A row of pieces that bob in turn to show that something is under way; the motion follows the
// paint's clock.
class SThrobber : public SWidget
{
public:
	// Each motion is one bit, so values combine: VerticalAndOpacity is 1 | 4 = 5 and All is 7.
	// Test for a single motion with a bitwise and, not with equality.
	enum EAnimation : uint8
	{
		None = 0,
		Vertical = 1 << 0,
		Horizontal = 1 << 1,
		Opacity = 1 << 2,
		VerticalAndOpacity = Vertical | Opacity,
		All = Vertical | Horizontal | Opacity,
	};

	struct FArguments
	{
		FArguments& NumPieces(int32 InPieces) { _NumPieces = InPieces; return *this; }
		FArguments& Animate(EAnimation InAnimate) { _Animate = InAnimate; return *this; }
		FArguments& PieceImage(const FSlateBrush* InBrush) { _PieceImage = InBrush; return *this; }
		int32 _NumPieces = 3;
		EAnimation _Animate = All;
		const FSlateBrush* _PieceImage = nullptr;
	};

	void Construct(const FArguments& InArgs);
	// Keeps the count within 1 to 25: 0 becomes 1 and 40 becomes 25.
	void SetNumPieces(int32 InPieces) { NumPieces = FMath::Clamp(InPieces, 1, 25); }
	int32 GetNumPieces() const { return NumPieces; }
	void SetAnimate(EAnimation InAnimate) { Animate = InAnimate; }
	EAnimation GetAnimate() const { return Animate; }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	int32 NumPieces = 3;
	EAnimation Animate = All;
	FSlateBrush PieceImage;
};
