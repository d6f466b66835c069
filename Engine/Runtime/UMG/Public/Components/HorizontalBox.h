/*
 * Declares a panel that lays its children out in a row, each in a UHorizontalBoxSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/SBoxPanel.h"
#include "HorizontalBox.generated.h"

class UHorizontalBoxSlot;

// Children in a row.
UCLASS()
class UHorizontalBox : public UPanelWidget
{
	GENERATED_BODY()

public:
	UHorizontalBox(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Returns the typed slot, so the caller can set size, padding and alignment.
	UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
