#pragma once

#include "Widgets/SlotBase.h"
#include "Widgets/SlotPanel.h"

// A child's place in an overlay: the whole area, inside its padding, by its alignment.
struct FOverlayPanelSlot : TBasicLayoutWidgetSlot<FOverlayPanelSlot>
{
};

// Children stacked on one another, each placed in the whole area by its slot, later ones above.
class SOverlay : public TSlotPanel<FOverlayPanelSlot>
{
public:
	using FOverlaySlot = FOverlayPanelSlot;

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};
