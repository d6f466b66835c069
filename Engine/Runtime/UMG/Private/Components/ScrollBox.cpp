/*
 * Connects a scrolling panel to a Slate scroll box. Children get the same Slate slot type as box
 * panels, filled with the child's widget before the script-side slot attaches to it.
 */
#include "Components/ScrollBox.h"
#include "Components/ScrollBoxSlot.h"

UScrollBoxSlot::UScrollBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UScrollBox::UScrollBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = MakeShared<SScrollBox>();
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

UClass* UScrollBox::GetSlotClass() const
{
	return UScrollBoxSlot::StaticClass();
}

void UScrollBox::OnSlotAdded(UPanelSlot* InSlot)
{
	SScrollBox& Panel = static_cast<SScrollBox&>(*MyWidget);
	SBoxPanel::FSlot& SlateSlot = Panel.AddSlot();
	SlateSlot[InSlot->Content->TakeWidget()];
	Panel.AdoptSlots();
	CastChecked<UScrollBoxSlot>(InSlot)->BuildSlot(&SlateSlot);
}

void UScrollBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	// The script-side slot lets go before the Slate slot is removed, so it is not left pointing at
	// it.
	CastChecked<UScrollBoxSlot>(InSlot)->BuildSlot(nullptr);
	// Without content there is no Slate widget to look up, so nothing more is removed.
	if (InSlot->Content)
	{
		static_cast<SScrollBox&>(*MyWidget).RemoveSlot(InSlot->Content->TakeWidget());
	}
}
