#pragma once

#include "Layout/Margin.h"
#include "Widgets/Layout/Anchors.h"
#include "Widgets/SNullWidget.h"

// Children placed by anchors. On an axis whose anchors meet, the offset's left (top) is the
// position from the anchor and its right (bottom) the size, unless the slot sizes to its content;
// on a stretched axis the offsets are the distances in from the two anchors. The alignment moves
// the child by that fraction of its size. Children paint in ZOrder, equal ones in slot order.
class SConstraintCanvas : public SWidget
{
public:
	struct FSlot
	{
		FSlot& Offset(const FMargin& InOffset) { OffsetAttr = InOffset; return *this; }
		FSlot& Anchors(const FAnchors& InAnchors) { AnchorsAttr = InAnchors; return *this; }
		FSlot& Alignment(const FVector2D& InAlignment) { AlignmentAttr = InAlignment; return *this; }
		FSlot& AutoSize(bool bInAutoSize) { bAutoSize = bInAutoSize; return *this; }
		FSlot& ZOrder(float InZOrder) { ZOrderAttr = InZOrder; return *this; }
		FSlot& operator[](const TSharedRef<SWidget>& InWidget) { Widget = InWidget; return *this; }

		TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
		FMargin OffsetAttr = FMargin(0.0f, 0.0f, 100.0f, 30.0f);
		FAnchors AnchorsAttr;
		FVector2D AlignmentAttr = FVector2D::ZeroVector;
		bool bAutoSize = false;
		float ZOrderAttr = 0.0f;
	};

	struct FArguments
	{
		FArguments& operator+(const FSlot& InSlot) { Slots.Add(InSlot); return *this; }
		TArray<FSlot> Slots;
	};

	static FSlot Slot() { return FSlot(); }

	void Construct(const FArguments& InArgs);
	FSlot& AddSlot();
	void RemoveSlot(const TSharedRef<SWidget>& Widget);
	void AdoptSlots();

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TArray<TSharedRef<FSlot>> Slots;
};
