#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "WidgetSwitcher.generated.h"

// Children of which only the active one shows, filling the switcher.
UCLASS()
class UWidgetSwitcher : public UPanelWidget
{
	GENERATED_BODY()

public:
	UWidgetSwitcher(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetActiveWidgetIndex(int32 Index);
	int32 GetActiveWidgetIndex() const;
	// Null when the index is out of range.
	UWidget* GetActiveWidget() const { return GetChildAt(GetActiveWidgetIndex()); }

protected:
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
