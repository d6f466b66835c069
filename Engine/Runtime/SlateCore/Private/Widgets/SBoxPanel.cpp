/*
 * Lays its slots in a row or column, following the panel's orientation. Sizing adds the children's
 * desired sizes along that axis and takes the largest across it; arranging first totals the fixed
 * room, then shares what is left among the fill slots and places the children one after another.
 * Both rely on desired sizes set by an earlier SlatePrepass. Collapsed children take no room,
 * padding included.
 */
#include "Widgets/SBoxPanel.h"
#include "Layout/LayoutUtils.h"

FVector2D SBoxPanel::ComputeDesiredSize(float) const
{
	double Along = 0.0;
	double Across = 0.0;
	for (const TSharedRef<FSlot>& Slot : Slots)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		// Fill slots count here by desired size too; their share matters only when arranging.
		const FVector2D Child = Slot->Widget->GetDesiredSize() + Slot->SlotPadding.GetDesiredSize();
		const bool bHorizontal = Orientation == Orient_Horizontal;
		Along += bHorizontal ? Child.X : Child.Y;
		Across = FMath::Max(Across, bHorizontal ? Child.Y : Child.X);
	}
	return Orientation == Orient_Horizontal ? FVector2D(Along, Across) : FVector2D(Across, Along);
}

void SBoxPanel::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const bool bHorizontal = Orientation == Orient_Horizontal;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const float AlongSize = static_cast<float>(bHorizontal ? Size.X : Size.Y);
	const float AcrossSize = static_cast<float>(bHorizontal ? Size.Y : Size.X);
	float Fixed = 0.0f;
	float FillTotal = 0.0f;
	for (const TSharedRef<FSlot>& Slot : Slots)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FVector2D Padding = Slot->SlotPadding.GetDesiredSize();
		// Padding is fixed room for fill slots as well, so only what remains is shared.
		Fixed += static_cast<float>(bHorizontal ? Padding.X : Padding.Y);
		if (Slot->bAuto)
		{
			const FVector2D Desired = Slot->Widget->GetDesiredSize();
			Fixed += static_cast<float>(bHorizontal ? Desired.X : Desired.Y);
		}
		else
		{
			FillTotal += FMath::Max(0.0f, Slot->FillValue);
		}
	}
	// Held at 0 when the fixed room is more than there is; the slots then run past the end.
	const float Free = FMath::Max(0.0f, AlongSize - Fixed);
	float Position = 0.0f;
	for (const TSharedRef<FSlot>& Slot : Slots)
	{
		if (Slot->Widget->GetVisibility() == EVisibility::Collapsed)
		{
			continue;
		}
		const FMargin& Pad = Slot->SlotPadding;
		const FVector2D Desired = Slot->Widget->GetDesiredSize();
		// In an unpadded 300 wide row with a 100 wide auto child and fills of 1 and 3, Free is 200
		// and the fills get 50 and 150. The FillTotal test avoids dividing by zero.
		const float Content = Slot->bAuto ? static_cast<float>(bHorizontal ? Desired.X : Desired.Y)
										  : (FillTotal > 0.0f ? Free * FMath::Max(0.0f, Slot->FillValue) / FillTotal : 0.0f);
		FVector2D Offset;
		FVector2D ChildSize;
		if (bHorizontal)
		{
			const FAlignmentArrangeResult Y = AlignChild(AcrossSize, static_cast<float>(Desired.Y), Pad.Top, Pad.Bottom, Slot->VAlignment);
			// AlignChild gets the whole slot, padding added back, and its offset counts from the
			// slot's start, hence the added Position.
			const FAlignmentArrangeResult X = AlignChild(Content + Pad.Left + Pad.Right, static_cast<float>(Desired.X), Pad.Left, Pad.Right, Slot->HAlignment);
			Offset = FVector2D(Position + X.Offset, Y.Offset);
			ChildSize = FVector2D(X.Size, Y.Size);
			Position += Content + Pad.Left + Pad.Right;
		}
		else
		{
			const FAlignmentArrangeResult X = AlignChild(AcrossSize, static_cast<float>(Desired.X), Pad.Left, Pad.Right, Slot->HAlignment);
			const FAlignmentArrangeResult Y = AlignChild(Content + Pad.Top + Pad.Bottom, static_cast<float>(Desired.Y), Pad.Top, Pad.Bottom, Slot->VAlignment);
			Offset = FVector2D(X.Offset, Position + Y.Offset);
			ChildSize = FVector2D(X.Size, Y.Size);
			Position += Content + Pad.Top + Pad.Bottom;
		}
		ArrangedChildren.Add(FArrangedWidget{Slot->Widget, AllottedGeometry.MakeChild(Offset, ChildSize)});
	}
}

int32 SBoxPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// False: children lie side by side, so they all start on the same layer.
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, false);
}
