#pragma once

#include "Widgets/SlotBase.h"
#include "Widgets/SlotPanel.h"

// A child's place in a row or a column: its share of the line, and inside that its padding and
// alignment.
struct FBoxPanelSlot : TBasicLayoutWidgetSlot<FBoxPanelSlot>
{
	FBoxPanelSlot& AutoWidth() { bAuto = true; return *this; }
	FBoxPanelSlot& AutoHeight() { bAuto = true; return *this; }
	FBoxPanelSlot& FillWidth(float Value) { bAuto = false; FillValue = Value; return *this; }
	FBoxPanelSlot& FillHeight(float Value) { bAuto = false; FillValue = Value; return *this; }

	// Fill slots (bAuto false) share the free space by FillValue; new slots fill with 1.
	bool bAuto = false;
	float FillValue = 1.0f;
};

// Children in a row or a column. A slot sizes to its child (auto) or shares the space the auto
// slots leave by its fill value; across the line it aligns its child.
class SBoxPanel : public TSlotPanel<FBoxPanelSlot>
{
public:
	using FSlot = FBoxPanelSlot;

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	EOrientation Orientation;
};

class SHorizontalBox : public SBoxPanel
{
public:
	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}
};

class SVerticalBox : public SBoxPanel
{
public:
	SVerticalBox() : SBoxPanel(Orient_Vertical) {}
};
