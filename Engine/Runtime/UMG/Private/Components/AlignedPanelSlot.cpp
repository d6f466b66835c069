/*
 * Keeps padding and alignment on the slot object and copies them to a Slate placement while one is
 * attached. Setters called earlier are just stored, and BuildPlacement pushes them on attach.
 */
#include "Components/AlignedPanelSlot.h"

UAlignedPanelSlot::UAlignedPanelSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UAlignedPanelSlot::BuildPlacement(FSlotPlacement* InPlacement)
{
	// The pointer is borrowed, and null detaches the slot: later setters then change the stored
	// values alone.
	SlatePlacement = InPlacement;
	Apply();
}

void UAlignedPanelSlot::Apply()
{
	if (SlatePlacement)
	{
		SlatePlacement->SlotPadding = Padding;
		SlatePlacement->HAlignment = HorizontalAlignment;
		SlatePlacement->VAlignment = VerticalAlignment;
	}
}

void UAlignedPanelSlot::SetPadding(const FMargin& InPadding)
{
	Padding = InPadding;
	Apply();
}

void UAlignedPanelSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	Apply();
}

void UAlignedPanelSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	Apply();
}
