#pragma once

#include "Widgets/SlotBase.h"

// The one slot of a widget with one child: the child, its padding and alignment.
struct FSingleWidgetChildSlot : TBasicLayoutWidgetSlot<FSingleWidgetChildSlot>
{
};

// A widget with one child in ChildSlot, placed by the slot's padding and alignment. Its colour
// and opacity multiply into the child.
class SCompoundWidget : public SWidget
{
public:
	void SetContent(const TSharedRef<SWidget>& InContent);
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.Widget; }
	void SetPadding(const FMargin& InPadding) { ChildSlot.SlotPadding = InPadding; }
	void SetHAlign(EHorizontalAlignment InHAlign) { ChildSlot.HAlignment = InHAlign; }
	void SetVAlign(EVerticalAlignment InVAlign) { ChildSlot.VAlignment = InVAlign; }
	// The child's place in the widget.
	FSlotPlacement& GetChildPlacement() { return ChildSlot; }
	void SetColorAndOpacity(const FLinearColor& InColor) { ColorAndOpacity = InColor; }

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override { OutChildren.Add(ChildSlot.Widget); }

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

	FSingleWidgetChildSlot ChildSlot;
	FLinearColor ColorAndOpacity = FLinearColor::White;
};
