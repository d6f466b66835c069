/*
 * Stacks children in a Slate overlay, with a slot object for each child's padding and alignment.
 * Adding a child creates the Slate slot, fills it and attaches the slot object; removal undoes
 * this, detaching first.
 */
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"

UOverlaySlot::UOverlaySlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// A new child sits at the top left at its own size until its alignment is changed.
	HorizontalAlignment = HAlign_Left;
	VerticalAlignment = VAlign_Top;
}

void UOverlaySlot::BuildSlot(SOverlay::FOverlaySlot* InSlot)
{
	BuildPlacement(InSlot);
}

UOverlay::UOverlay(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = SNew(SOverlay);
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

UClass* UOverlay::GetSlotClass() const
{
	return UOverlaySlot::StaticClass();
}

UOverlaySlot* UOverlay::AddChildToOverlay(UWidget* Content)
{
	return Cast<UOverlaySlot>(AddChild(Content));
}

void UOverlay::OnSlotAdded(UPanelSlot* InSlot)
{
	SOverlay& Panel = static_cast<SOverlay&>(*MyWidget);
	SOverlay::FOverlaySlot& SlateSlot = Panel.AddSlot();
	SlateSlot[InSlot->Content->TakeWidget()];
	Panel.AdoptSlots();
	// The slot's stored padding and alignment take effect here, in one write.
	CastChecked<UOverlaySlot>(InSlot)->BuildSlot(&SlateSlot);
}

void UOverlay::OnSlotRemoved(UPanelSlot* InSlot)
{
	CastChecked<UOverlaySlot>(InSlot)->BuildSlot(nullptr);
	if (InSlot->Content)
	{
		// Content is still linked during this callback and identifies which Slate slot to drop.
		static_cast<SOverlay&>(*MyWidget).RemoveSlot(InSlot->Content->TakeWidget());
	}
}
