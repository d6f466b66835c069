/*
 * Declares the column panel: children added here get a UVerticalBoxSlot, while UPanelWidget keeps
 * the slot list and the overrides connect each slot to Slate.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/SBoxPanel.h"
#include "VerticalBox.generated.h"

class UVerticalBoxSlot;

// Children in a column.
UCLASS()
class UVerticalBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UVerticalBox(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
