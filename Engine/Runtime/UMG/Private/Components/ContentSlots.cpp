/*
 * Lets the slots of single-child widgets attach to the child placement inside their Slate compound
 * widget. Passing null to BuildSlot detaches the slot, after which its setters affect stored
 * values alone.
 */
#include "Components/BorderSlot.h"
#include "Components/ButtonSlot.h"
#include "Components/SizeBoxSlot.h"
#include "Widgets/SCompoundWidget.h"

USizeBoxSlot::USizeBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void USizeBoxSlot::BuildSlot(SCompoundWidget* InWidget)
{
	BuildPlacement(InWidget ? &InWidget->GetChildPlacement() : nullptr);
}

UBorderSlot::UBorderSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// UBorder overwrites this with its own padding when it adds the slot.
	Padding = FMargin(4.0f, 2.0f);
}

void UBorderSlot::BuildSlot(SCompoundWidget* InWidget)
{
	BuildPlacement(InWidget ? &InWidget->GetChildPlacement() : nullptr);
}

UButtonSlot::UButtonSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// These match the values the UButton constructor gives its Slate button.
	Padding = FMargin(4.0f, 2.0f);
	HorizontalAlignment = HAlign_Center;
	VerticalAlignment = VAlign_Center;
}

void UButtonSlot::BuildSlot(SCompoundWidget* InWidget)
{
	BuildPlacement(InWidget ? &InWidget->GetChildPlacement() : nullptr);
}
