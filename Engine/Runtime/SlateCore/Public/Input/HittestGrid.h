#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"

class SWidget;

// What a paint left on screen, in paint order: each painted widget with its geometry, the area it
// is clipped to and whether the mouse finds it. Mouse events find their widget here (the last
// painted one under the cursor) and focus moves between the focusable widgets painted here.
class FHittestGrid
{
public:
	void Clear() { Entries.Empty(); }
	void AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FSlateRect& ClipRect, bool bHittable);

	// The hit widget under the point and its ancestors, the hit widget first; empty over nothing.
	TArray<TSharedRef<SWidget>> GetBubblePath(const FVector2D& AbsolutePoint) const;
	// Painted widgets that take keyboard focus, in paint order, without duplicates.
	TArray<TSharedRef<SWidget>> GetFocusableWidgets() const;

private:
	struct FEntry
	{
		TWeakPtr<SWidget> Widget;
		FGeometry Geometry;
		FSlateRect ClipRect;
		bool bHittable = false;
	};
	TArray<FEntry> Entries;
};
