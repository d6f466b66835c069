/*
 * Stacks its children over the same area, each aligned in the full size on its own, with later
 * slots painted above earlier ones.
 */
#include "Widgets/SOverlay.h"
#include "Layout/LayoutUtils.h"

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D Size = FVector2D::ZeroVector;
	for (const TSharedRef<FOverlaySlot>& Slot : Slots)
	{
		if (Slot->Widget->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D Child = Slot->Widget->GetDesiredSize() + Slot->SlotPadding.GetDesiredSize();
			// Width and height are taken separately: children of 100 by 20 and 60 by 50 give 100
			// by 50.
			Size = FVector2D(FMath::Max(Size.X, Child.X), FMath::Max(Size.Y, Child.Y));
		}
	}
	return Size;
}

void SOverlay::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	for (const TSharedRef<FOverlaySlot>& Slot : Slots)
	{
		// Skipping here also keeps the child out of painting, since PaintArrangedChildren paints
		// only what was arranged.
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Desired = Slot->Widget->GetDesiredSize();
		const FAlignmentArrangeResult X = AlignChild(Size.X, Desired.X, Slot->SlotPadding.Left, Slot->SlotPadding.Right, Slot->HAlignment);
		const FAlignmentArrangeResult Y = AlignChild(Size.Y, Desired.Y, Slot->SlotPadding.Top, Slot->SlotPadding.Bottom, Slot->VAlignment);
		ArrangedChildren.Add(FArrangedWidget{Slot->Widget, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))});
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// True starts each child above the highest layer used so far, so an earlier child's content
	// can't cover a later one.
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, true);
}
