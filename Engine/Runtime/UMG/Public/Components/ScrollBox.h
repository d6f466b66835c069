/*
 * Declares the scrolling column panel: UPanelWidget keeps the slots, and the three overrides
 * choose the slot class and connect each child to Slate.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/Layout/SScrollBox.h"
#include "ScrollBox.generated.h"

// Children in a column that scrolls.
UCLASS()
class UScrollBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UScrollBox(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
