#pragma once

#include "CoreMinimal.h"
#include "Rendering/PaintGeometry.h"
#include "Rendering/SlateLayoutTransform.h"

// A widget's allotted area: its size in local units and the accumulated transform from local
// units to window pixels (the DPI scale and the widget's position).
class FGeometry
{
public:
	FGeometry() = default;

	// The geometry of a widget of LocalSize placed by the transform into the window.
	static FGeometry MakeRoot(const FVector2D& LocalSize, const FSlateLayoutTransform& LayoutTransform)
	{
		FGeometry Geometry;
		Geometry.Size = LocalSize;
		Geometry.Scale = LayoutTransform.GetScale();
		Geometry.AbsolutePosition = LayoutTransform.GetTranslation();
		return Geometry;
	}

	// A child of LocalSize placed at Offset (local units) inside this geometry.
	FGeometry MakeChild(const FVector2D& Offset, const FVector2D& LocalSize) const
	{
		FGeometry Child;
		Child.Size = LocalSize;
		Child.Scale = Scale;
		Child.AbsolutePosition = LocalToAbsolute(Offset);
		return Child;
	}
	// This geometry with a render transform: scaled by RenderScale about the pivot (fractions of
	// the size) and moved by Translation (local units). Layout is not affected, only paint and hits.
	FGeometry MakeRenderTransformed(float RenderScale, const FVector2D& Translation, const FVector2D& Pivot) const
	{
		FGeometry Result = *this;
		Result.Scale = Scale * RenderScale;
		Result.AbsolutePosition = LocalToAbsolute(Translation + Size * Pivot * (1.0f - RenderScale));
		return Result;
	}
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
	{
		const FVector2D Local = AbsoluteToLocal(AbsoluteCoordinate);
		return Local.X >= 0.0 && Local.Y >= 0.0 && Local.X < Size.X && Local.Y < Size.Y;
	}

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return Size * Scale; }
	FSlateLayoutTransform GetAccumulatedLayoutTransform() const { return FSlateLayoutTransform(Scale, AbsolutePosition); }
	FSlateLayoutTransform GetAccumulatedRenderTransform() const { return GetAccumulatedLayoutTransform(); }

	FVector2D LocalToAbsolute(const FVector2D& LocalPoint) const { return GetAccumulatedLayoutTransform().TransformPoint(LocalPoint); }
	FVector2D AbsoluteToLocal(const FVector2D& AbsolutePoint) const { return GetAccumulatedLayoutTransform().InverseTransformPoint(AbsolutePoint); }

	// The whole widget, or an area of LocalSize placed in it by LayoutTransform (local units).
	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(AbsolutePosition, Size * Scale, Scale); }
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalSize, const FSlateLayoutTransform& LayoutTransform) const
	{
		const FSlateLayoutTransform Combined = LayoutTransform.Concatenate(GetAccumulatedLayoutTransform());
		return FPaintGeometry(Combined.GetTranslation(), LocalSize * Combined.GetScale(), Combined.GetScale());
	}

	FVector2D Size;
	float Scale = 1.0f;
	FVector2D AbsolutePosition;
};
