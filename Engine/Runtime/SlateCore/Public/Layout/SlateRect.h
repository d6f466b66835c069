/*
 * Keeps a rectangle as four float edges and derives its corner and size on request; edges are
 * stored unchecked, so reversed ones give a negative size.
 */
#pragma once

#include "CoreMinimal.h"

// An axis-aligned rectangle by its edges.
struct FSlateRect
{
	// A default rectangle has every edge at -1, so its size is zero and its top-left corner is
	// (-1, -1), not the origin.
	float Left = -1.0f;
	float Top = -1.0f;
	float Right = -1.0f;
	float Bottom = -1.0f;

	FSlateRect() = default;
	FSlateRect(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}
	FSlateRect(const FVector2D& TopLeft, const FVector2D& BottomRight)
		: Left(float(TopLeft.X)), Top(float(TopLeft.Y)), Right(float(BottomRight.X)), Bottom(float(BottomRight.Y)) {}

	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
};
