/*
 * Manages a panel's children as slot objects that link parent and content both ways. Adding or
 * removing a child updates these links and calls a hook in which the concrete panel mirrors the
 * change in Slate.
 */
#include "Components/PanelWidget.h"
#include "Components/ContentWidget.h"

UPanelSlot::UPanelSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UPanelWidget::UPanelWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UClass* UPanelWidget::GetSlotClass() const
{
	return UPanelSlot::StaticClass();
}

UPanelSlot* UPanelWidget::AddChild(UWidget* Content)
{
	// Checked before anything is unlinked, so a refused widget keeps its current parent.
	if (!Content || (!bCanHaveMultipleChildren && Slots.Num() > 0))
	{
		return nullptr;
	}
	// Leaves the old panel first, so a widget is never in two panels; adding an existing child
	// again moves it to the end.
	Content->RemoveFromParent();
	UPanelSlot* NewSlot = NewObject<UPanelSlot>(this, GetSlotClass());
	NewSlot->Content = Content;
	NewSlot->Parent = this;
	Content->Slot = NewSlot;
	Slots.Add(NewSlot);
	OnSlotAdded(NewSlot);
	return NewSlot;
}

bool UPanelWidget::RemoveChildAt(int32 Index)
{
	if (!Slots.IsValidIndex(Index))
	{
		return false;
	}
	UPanelSlot* Removed = Slots[Index];
	Slots.RemoveAt(Index);
	// The hook runs while Content is still set, because panels use it to find the Slate slot to
	// remove.
	OnSlotRemoved(Removed);
	if (Removed->Content)
	{
		Removed->Content->Slot = nullptr;
	}
	Removed->Parent = nullptr;
	Removed->Content = nullptr;
	return true;
}

bool UPanelWidget::RemoveChild(UWidget* Content)
{
	return RemoveChildAt(GetChildIndex(Content));
}

void UPanelWidget::ClearChildren()
{
	while (Slots.Num() > 0)
	{
		// Taken from the back, so no remaining slot has to shift.
		RemoveChildAt(Slots.Num() - 1);
	}
}

UWidget* UPanelWidget::GetChildAt(int32 Index) const
{
	return Slots.IsValidIndex(Index) ? Slots[Index]->Content.Get() : nullptr;
}

int32 UPanelWidget::GetChildIndex(const UWidget* Content) const
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		// Null content matches nothing, so RemoveChild(nullptr) gets INDEX_NONE and returns false.
		if (Content && Slots[Index]->Content == Content)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

TArray<UWidget*> UPanelWidget::GetAllChildren() const
{
	// A separate array, so callers can change the panel while looping over it.
	TArray<UWidget*> Children;
	for (const TObjectPtr<UPanelSlot>& Each : Slots)
	{
		Children.Add(Each->Content);
	}
	return Children;
}

UContentWidget::UContentWidget(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bCanHaveMultipleChildren = false;
}

UPanelSlot* UContentWidget::SetContent(UWidget* Content)
{
	ClearChildren();
	return AddChild(Content);
}
