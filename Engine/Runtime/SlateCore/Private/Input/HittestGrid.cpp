/*
 * Keeps painted widgets in the order they were added, and searches them for the one under a point
 * or for those that can take keyboard focus.
 */
#include "Input/HittestGrid.h"
#include "Widgets/SWidget.h"

void FHittestGrid::AddWidget(const TSharedRef<SWidget>& Widget, const FGeometry& Geometry, const FSlateRect& ClipRect, bool bHittable)
{
	Entries.Add(FEntry{Widget, Geometry, ClipRect, bHittable});
}

TArray<TSharedRef<SWidget>> FHittestGrid::GetBubblePath(const FVector2D& AbsolutePoint) const
{
	TArray<TSharedRef<SWidget>> Path;
	// Paint adds a parent before its children, so the backward walk meets the innermost, last
	// painted widget first.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		const FEntry& Entry = Entries[Index];
		const TSharedPtr<SWidget> Widget = Entry.Widget.Pin();
		const bool bInClip = AbsolutePoint.X >= Entry.ClipRect.Left && AbsolutePoint.X < Entry.ClipRect.Right && AbsolutePoint.Y >= Entry.ClipRect.Top
			&& AbsolutePoint.Y < Entry.ClipRect.Bottom;
		if (!Widget.IsValid() || !Entry.bHittable || !bInClip || !Entry.Geometry.IsUnderLocation(AbsolutePoint))
		{
			continue;
		}
		TSharedPtr<SWidget> Step = Widget;
		// The path runs from the hit widget up to its root; the cap ends the walk should the
		// parent chain loop.
		for (int32 Depth = 0; Step.IsValid() && Depth < 1000; ++Depth)
		{
			Path.Add(Step.ToSharedRef());
			Step = Step->GetParentWidget();
		}
		break;
	}
	return Path;
}

TArray<TSharedRef<SWidget>> FHittestGrid::GetFocusableWidgets() const
{
	TArray<TSharedRef<SWidget>> Result;
	for (const FEntry& Entry : Entries)
	{
		const TSharedPtr<SWidget> Widget = Entry.Widget.Pin();
		// A widget painted twice is listed once, at its first place.
		if (Widget.IsValid() && Widget->SupportsKeyboardFocus() && Widget->IsEnabled() && !Result.Contains(Widget.ToSharedRef()))
		{
			Result.Add(Widget.ToSharedRef());
		}
	}
	return Result;
}
