#pragma once

#include "CoreMinimal.h"

// Where an element is drawn: its top-left corner and size in window pixels, and the scale from
// the element's local units to pixels.
struct FPaintGeometry
{
	FVector2D DrawPosition;
	FVector2D DrawSize;
	float DrawScale = 1.0f;

	FPaintGeometry() = default;
	FPaintGeometry(const FVector2D& InDrawPosition, const FVector2D& InDrawSize, float InDrawScale)
		: DrawPosition(InDrawPosition), DrawSize(InDrawSize), DrawScale(InDrawScale) {}

	// The size in the element's own units.
	FVector2D GetLocalSize() const { return DrawScale != 0.0f ? DrawSize / DrawScale : DrawSize; }
};
