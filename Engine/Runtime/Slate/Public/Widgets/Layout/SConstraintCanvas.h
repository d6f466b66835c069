#pragma once

#include "Layout/Margin.h"
#include "Widgets/Layout/Anchors.h"
#include "Widgets/SlotBase.h"
#include "Widgets/SlotPanel.h"

// A child's place on a constraint canvas: anchors, offsets, alignment, size-to-content and z-order.
struct FConstraintCanvasSlot : TSlotBase<FConstraintCanvasSlot>
{
	FConstraintCanvasSlot& Offset(const FMargin& InOffset) { OffsetAttr = InOffset; return *this; }
	FConstraintCanvasSlot& Anchors(const FAnchors& InAnchors) { AnchorsAttr = InAnchors; return *this; }
	FConstraintCanvasSlot& Alignment(const FVector2D& InAlignment) { AlignmentAttr = InAlignment; return *this; }
	FConstraintCanvasSlot& AutoSize(bool bInAutoSize) { bAutoSize = bInAutoSize; return *this; }
	FConstraintCanvasSlot& ZOrder(float InZOrder) { ZOrderAttr = InZOrder; return *this; }

	FMargin OffsetAttr = FMargin(0.0f, 0.0f, 100.0f, 30.0f);
	FAnchors AnchorsAttr;
	FVector2D AlignmentAttr = FVector2D::ZeroVector;
	bool bAutoSize = false;
	float ZOrderAttr = 0.0f;
};

// Children placed by anchors. On an axis whose anchors meet, the offset's left (top) is the
// position from the anchor and its right (bottom) the size, unless the slot sizes to its content;
// on a stretched axis the offsets are the distances in from the two anchors. The alignment moves
// the child by that fraction of its size. Children paint in ZOrder, equal ones in slot order.
class SConstraintCanvas : public TSlotPanel<FConstraintCanvasSlot>
{
public:
	using FSlot = FConstraintCanvasSlot;

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};
