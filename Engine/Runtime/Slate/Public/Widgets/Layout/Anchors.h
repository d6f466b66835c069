#pragma once

#include "CoreMinimal.h"

// Where a canvas child is anchored: fractions of the canvas, from Minimum to Maximum. Equal on an
// axis, the child sits at that point; apart, it stretches between them.
struct FAnchors
{
	FAnchors() = default;
	explicit FAnchors(float Uniform) : Minimum(Uniform, Uniform), Maximum(Uniform, Uniform) {}
	FAnchors(float Horizontal, float Vertical) : Minimum(Horizontal, Vertical), Maximum(Horizontal, Vertical) {}
	FAnchors(float MinX, float MinY, float MaxX, float MaxY) : Minimum(MinX, MinY), Maximum(MaxX, MaxY) {}

	bool IsStretchedHorizontal() const { return Minimum.X != Maximum.X; }
	bool IsStretchedVertical() const { return Minimum.Y != Maximum.Y; }

	FVector2D Minimum = FVector2D::ZeroVector;
	FVector2D Maximum = FVector2D::ZeroVector;
};
