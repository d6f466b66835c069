#pragma once

#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"

// Children stacked on one another, each placed in the whole area by its slot, later ones above.
class SOverlay : public SWidget
{
public:
	struct FOverlaySlot
	{
		FOverlaySlot& HAlign(EHorizontalAlignment InHAlign) { HAlignment = InHAlign; return *this; }
		FOverlaySlot& VAlign(EVerticalAlignment InVAlign) { VAlignment = InVAlign; return *this; }
		FOverlaySlot& Padding(const FMargin& InPadding) { SlotPadding = InPadding; return *this; }
		FOverlaySlot& operator[](const TSharedRef<SWidget>& InWidget) { Widget = InWidget; return *this; }

		TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
		FMargin SlotPadding;
		EHorizontalAlignment HAlignment = HAlign_Fill;
		EVerticalAlignment VAlignment = VAlign_Fill;
	};

	struct FArguments
	{
		FArguments& operator+(const FOverlaySlot& InSlot) { Slots.Add(InSlot); return *this; }
		TArray<FOverlaySlot> Slots;
	};

	static FOverlaySlot Slot() { return FOverlaySlot(); }

	void Construct(const FArguments& InArgs);
	// The new last slot, which the caller fills.
	FOverlaySlot& AddSlot();
	void RemoveSlot(const TSharedRef<SWidget>& Widget);
	int32 NumSlots() const { return Slots.Num(); }
	FOverlaySlot& GetSlot(int32 Index) { return *Slots[Index]; }
	// Makes the panel the parent of the slots' widgets (after a slot's content was set).
	void AdoptSlots();

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	TArray<TSharedRef<FOverlaySlot>> Slots;
};
