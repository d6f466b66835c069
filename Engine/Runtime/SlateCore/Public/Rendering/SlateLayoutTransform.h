#pragma once

#include "CoreMinimal.h"

// A uniform scale followed by a translation: local to parent space.
struct FSlateLayoutTransform
{
	float Scale = 1.0f;
	FVector2D Translation;

	FSlateLayoutTransform() = default;
	explicit FSlateLayoutTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	FSlateLayoutTransform(float InScale, const FVector2D& InTranslation) : Scale(InScale), Translation(InTranslation) {}

	float GetScale() const { return Scale; }
	const FVector2D& GetTranslation() const { return Translation; }
	FVector2D TransformPoint(const FVector2D& Point) const { return Point * Scale + Translation; }
	FVector2D InverseTransformPoint(const FVector2D& Point) const { return Scale != 0.0f ? (Point - Translation) / Scale : Point - Translation; }
	// This transform after Inner: Inner's space to this one's parent.
	FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& Outer) const
	{
		return FSlateLayoutTransform(Scale * Outer.Scale, Outer.TransformPoint(Translation));
	}
};
