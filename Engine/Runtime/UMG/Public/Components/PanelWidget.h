#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/Widget.h"
#include "PanelWidget.generated.h"

// A widget with children, each in a slot of the panel's kind. A child already in a panel leaves
// it when added to another.
UCLASS(Abstract)
class UPanelWidget : public UWidget
{
	GENERATED_BODY()

public:
	UPanelWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The new slot; null for a null child or a panel that holds one child and has it.
	UPanelSlot* AddChild(UWidget* Content);
	bool RemoveChild(UWidget* Content);
	bool RemoveChildAt(int32 Index);
	void ClearChildren();
	int32 GetChildrenCount() const { return Slots.Num(); }
	UWidget* GetChildAt(int32 Index) const;
	int32 GetChildIndex(const UWidget* Content) const;
	TArray<UWidget*> GetAllChildren() const;

protected:
	virtual UClass* GetSlotClass() const;
	// The Slate panel takes the slot's content; the slot keeps what it needs to change it.
	virtual void OnSlotAdded(UPanelSlot* InSlot) {}
	virtual void OnSlotRemoved(UPanelSlot* InSlot) {}
	bool CanHaveMultipleChildren() const { return bCanHaveMultipleChildren; }

	UPROPERTY()
	TArray<TObjectPtr<UPanelSlot>> Slots;
	bool bCanHaveMultipleChildren = true;
};
