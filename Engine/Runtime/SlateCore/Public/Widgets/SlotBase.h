#pragma once

#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SNullWidget.h"

// A panel's slot: the child widget it holds. SlotType is the slot itself, which the setters
// return so that they chain.
template <typename SlotType>
struct TSlotBase
{
	SlotType& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Widget = InWidget;
		return static_cast<SlotType&>(*this);
	}

	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

// Where a child sits in its slot: inside the padding, by the alignment (filling both ways by
// default).
struct FSlotPlacement
{
	FMargin SlotPadding;
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
};

// A slot that places its child by padding and alignment.
template <typename SlotType>
struct TBasicLayoutWidgetSlot : TSlotBase<SlotType>, FSlotPlacement
{
	SlotType& HAlign(EHorizontalAlignment InHAlign)
	{
		HAlignment = InHAlign;
		return static_cast<SlotType&>(*this);
	}

	SlotType& VAlign(EVerticalAlignment InVAlign)
	{
		VAlignment = InVAlign;
		return static_cast<SlotType&>(*this);
	}

	SlotType& Padding(const FMargin& InPadding)
	{
		SlotPadding = InPadding;
		return static_cast<SlotType&>(*this);
	}
};
