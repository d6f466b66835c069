/*
 * Shows one child at a time through an SWidgetSwitcher, which alone holds the active index. Adding
 * or removing a slot here adds or removes the matching Slate child.
 */
#include "Components/WidgetSwitcher.h"
#include "Components/WidgetSwitcherSlot.h"

UWidgetSwitcherSlot::UWidgetSwitcherSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UWidgetSwitcher::UWidgetSwitcher(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Must come before SetVisibility, which reaches Slate only once MyWidget is set.
	MyWidget = MakeShared<SWidgetSwitcher>();
	// Only what it shows is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

int32 UWidgetSwitcher::GetActiveWidgetIndex() const
{
	return Slate().GetActiveWidgetIndex();
}

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index)
{
	Slate().SetActiveWidgetIndex(Index);
}

UWidget* UWidgetSwitcher::GetActiveWidget() const
{
	// Applies Slate's index to this panel's children, so both lists must keep the same order.
	return GetChildAt(GetActiveWidgetIndex());
}

UClass* UWidgetSwitcher::GetSlotClass() const
{
	return UWidgetSwitcherSlot::StaticClass();
}

void UWidgetSwitcher::OnSlotAdded(UPanelSlot* InSlot)
{
	Slate().AddChild(InSlot->Content->TakeWidget());
}

void UWidgetSwitcher::OnSlotRemoved(UPanelSlot* InSlot)
{
	// A slot without content has no Slate widget to look up.
	if (InSlot->Content)
	{
		Slate().RemoveChild(InSlot->Content->TakeWidget());
	}
}
