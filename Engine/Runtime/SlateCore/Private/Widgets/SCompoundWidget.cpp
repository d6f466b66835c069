/*
 * Holds a single child: it sizes itself to the child plus padding, aligns the child within its own
 * area and paints it tinted with its own colour.
 */
#include "Widgets/SCompoundWidget.h"
#include "Layout/LayoutUtils.h"

void SCompoundWidget::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot.Widget = InContent;
	// Gives the child its parent link, which bubble paths and focus checks follow upwards.
	AdoptChild(InContent);
}

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	// A collapsed child counts as zero, but its padding is still added.
	return ChildSlot.Widget->GetDesiredSize() + ChildSlot.SlotPadding.GetDesiredSize();
}

void SCompoundWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	if (ChildSlot.Widget->GetVisibility() == EVisibility::Collapsed)
	{
		return;
	}
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = ChildSlot.Widget->GetDesiredSize();
	const FMargin& Padding = ChildSlot.SlotPadding;
	const FAlignmentArrangeResult X = AlignChild(Size.X, Desired.X, Padding.Left, Padding.Right, ChildSlot.HAlignment);
	const FAlignmentArrangeResult Y = AlignChild(Size.Y, Desired.Y, Padding.Top, Padding.Bottom, ChildSlot.VAlignment);
	ArrangedChildren.Add(FArrangedWidget{ChildSlot.Widget, AllottedGeometry.MakeChild(FVector2D(X.Offset, Y.Offset), FVector2D(X.Size, Y.Size))});
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FWidgetStyle Style = InWidgetStyle;
	// Multiplying into a copy makes the tint build up through nested widgets without touching the
	// caller's style.
	Style.SetColorAndOpacityTint(InWidgetStyle.GetColorAndOpacityTint() * ColorAndOpacity);
	return PaintArrangedChildren(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, Style, bParentEnabled, false);
}
