#pragma once

#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"

// Children in a row or a column. A slot sizes to its child (auto) or shares the space the auto
// slots leave by its fill value; across the line it aligns its child.
class SBoxPanel : public SWidget
{
public:
	struct FSlot
	{
		FSlot& AutoWidth() { bAuto = true; return *this; }
		FSlot& AutoHeight() { bAuto = true; return *this; }
		FSlot& FillWidth(float Value) { bAuto = false; FillValue = Value; return *this; }
		FSlot& FillHeight(float Value) { bAuto = false; FillValue = Value; return *this; }
		FSlot& HAlign(EHorizontalAlignment InHAlign) { HAlignment = InHAlign; return *this; }
		FSlot& VAlign(EVerticalAlignment InVAlign) { VAlignment = InVAlign; return *this; }
		FSlot& Padding(const FMargin& InPadding) { SlotPadding = InPadding; return *this; }
		FSlot& operator[](const TSharedRef<SWidget>& InWidget) { Widget = InWidget; return *this; }

		TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
		FMargin SlotPadding;
		EHorizontalAlignment HAlignment = HAlign_Fill;
		EVerticalAlignment VAlignment = VAlign_Fill;
		// Fill slots (bAuto false) share the free space by FillValue; new slots fill with 1.
		bool bAuto = false;
		float FillValue = 1.0f;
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
	void ClearChildren() { Slots.Empty(); }
	int32 NumSlots() const { return Slots.Num(); }
	FSlot& GetSlot(int32 Index) { return *Slots[Index]; }
	void AdoptSlots();

	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	void GetAllChildren(TArray<TSharedRef<SWidget>>& OutChildren) const override;

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Orientation(InOrientation) {}

	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	EOrientation Orientation;
	TArray<TSharedRef<FSlot>> Slots;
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
