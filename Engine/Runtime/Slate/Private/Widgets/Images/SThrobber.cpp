/*
 * Draws a row of pieces that pulse in turn. Nothing is stored between frames: OnPaint works out
 * each piece's scale, height and opacity from the current time and its index, and the Animate
 * flags choose which of the three vary.
 */
#include "Widgets/Images/SThrobber.h"
#include "Brushes/SlateRoundedBoxBrush.h"

namespace
{
	constexpr double PieceSize = 16.0;
	constexpr double Period = 1.2;
}

void SThrobber::Construct(const FArguments& InArgs)
{
	SetNumPieces(InArgs._NumPieces);
	Animate = InArgs._Animate;
	// The brush is copied. The default has a corner radius of 8, half the piece size, which makes
	// it a circle.
	PieceImage = InArgs._PieceImage ? *InArgs._PieceImage : FSlateRoundedBoxBrush(FLinearColor::White, static_cast<float>(PieceSize * 0.5));
	// Replaces the size of a supplied image too, so layout can count on 16 by 16 pieces.
	PieceImage.ImageSize = FVector2D(PieceSize, PieceSize);
}

FVector2D SThrobber::ComputeDesiredSize(float) const
{
	const FVector2D Piece = PieceImage.ImageSize;
	// Vertical movement lowers a piece by up to its own height, hence the doubled height.
	return FVector2D(Piece.X * NumPieces, Piece.Y * ((Animate & Vertical) ? 2.0 : 1.0));
}

int32 SThrobber::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	const FVector2D Piece = PieceImage.ImageSize;
	const double Time = Args.GetCurrentTime();
	for (int32 Index = 0; Index < NumPieces; ++Index)
	{
		// Each piece's phase trails the one before it.
		const double Phase = FMath::Fmod(Time / Period + static_cast<double>(Index) / NumPieces, 1.0);
		// Rises from 0 at phase 0 to 1 at phase 0.5 and back. With three pieces at time 0 the
		// phases are 0, 1/3 and 2/3, giving waves of 0, 0.75 and 0.75.
		const double Wave = 0.5 - 0.5 * FMath::Cos(Phase * 2.0 * UE_DOUBLE_PI);
		const double Scale = (Animate & Horizontal) ? 0.5 + 0.5 * Wave : 1.0;
		const double Lift = (Animate & Vertical) ? Piece.Y * (1.0 - Wave) : 0.0;
		const float Alpha = (Animate & Opacity) ? static_cast<float>(0.25 + 0.75 * Wave) : 1.0f;
		const FVector2D Size = Piece * Scale;
		// Centres a shrunken piece in its own cell: at scale 0.5 it is 8 wide and moves in by 4.
		const FVector2D Offset(Piece.X * Index + (Piece.X - Size.X) * 0.5, Lift + (Piece.Y - Size.Y) * 0.5);
		MakeTintedBrushBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(Offset)), PieceImage,
			InWidgetStyle.GetColorAndOpacityTint() * FLinearColor(1.0f, 1.0f, 1.0f, Alpha));
	}
	return LayerId;
}
