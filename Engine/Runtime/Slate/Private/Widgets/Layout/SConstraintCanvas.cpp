/*
 * Places each child by anchors, offsets and alignment against the canvas size. An offset's Right
 * and Bottom change meaning by axis: insets from the far anchor when stretched, the child's size
 * otherwise. Collapsed children take no part in sizing or arranging.
 */
#include "Widgets/Layout/SConstraintCanvas.h"

FVector2D SConstraintCanvas::ComputeDesiredSize(float) const
{
	FVector2D Size = FVector2D::ZeroVector;
	for (const TSharedRef<FSlot>& Slot : Slots)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin& Offset = Slot->OffsetAttr;
		// Right and Bottom are read as a size here even for stretched slots, since no canvas size
		// is known yet and anchors are left out.
		const FVector2D Child = Slot->bAutoSize ? Slot->Widget->GetDesiredSize() : FVector2D(Offset.Right, Offset.Bottom);
		Size = FVector2D(FMath::Max(Size.X, Offset.Left + Child.X), FMath::Max(Size.Y, Offset.Top + Child.Y));
	}
	return Size;
}

void SConstraintCanvas::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	// Sorts a copy, leaving the slots in the order they were added. The stable sort keeps that
	// order among equal Z values.
	TArray<TSharedRef<FSlot>> Ordered = Slots;
	Ordered.StableSort([](const TSharedRef<FSlot>& A, const TSharedRef<FSlot>& B) { return A->ZOrderAttr < B->ZOrderAttr; });
	const FVector2D Parent = AllottedGeometry.GetLocalSize();
	for (const TSharedRef<FSlot>& Slot : Ordered)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FAnchors& Anchors = Slot->AnchorsAttr;
		const FMargin& Offset = Slot->OffsetAttr;
		const FVector2D Desired = Slot->Widget->GetDesiredSize();
		const FVector2D AnchorMin = Anchors.Minimum * Parent;
		const FVector2D AnchorMax = Anchors.Maximum * Parent;
		FVector2D Position;
		FVector2D Size;
		if (Anchors.IsStretchedHorizontal())
		{
			Position.X = AnchorMin.X + Offset.Left;
			// With a canvas 800 wide, anchors 0 to 1, Left 10 and Right 20, the position is 10 and
			// the width 800 - 20 - 10 = 770.
			Size.X = AnchorMax.X - Offset.Right - Position.X;
		}
		else
		{
			Position.X = AnchorMin.X + Offset.Left;
			Size.X = Slot->bAutoSize ? Desired.X : Offset.Right;
		}
		if (Anchors.IsStretchedVertical())
		{
			Position.Y = AnchorMin.Y + Offset.Top;
			Size.Y = AnchorMax.Y - Offset.Bottom - Position.Y;
		}
		else
		{
			Position.Y = AnchorMin.Y + Offset.Top;
			Size.Y = Slot->bAutoSize ? Desired.Y : Offset.Bottom;
		}
		// Insets larger than the canvas would give a negative size. The clamp comes first because
		// alignment multiplies by the size.
		Size = FVector2D(FMath::Max(0.0, Size.X), FMath::Max(0.0, Size.Y));
		// An alignment of 0.5 moves a child 100 wide left by 50, centring it on its position.
		Position -= Slot->AlignmentAttr * Size;
		ArrangedChildren.Add(FArrangedWidget{Slot->Widget, AllottedGeometry.MakeChild(Position, Size)});
	}
}

int32 SConstraintCanvas::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, true);
}
