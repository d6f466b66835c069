/*
 * Declares a panel that shows one child at a time, chosen by index; the children themselves are
 * kept and counted by UPanelWidget.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "WidgetSwitcher.generated.h"

// Children of which one, the active one, is shown.
UCLASS()
class UWidgetSwitcher : public UPanelWidget
{
	GENERATED_BODY()

public:
	UWidgetSwitcher(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	int32 GetNumWidgets() const { return GetChildrenCount(); }
	int32 GetActiveWidgetIndex() const;
	void SetActiveWidgetIndex(int32 Index);
	UWidget* GetActiveWidget() const;

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	// The cast is unchecked, so MyWidget must already hold an SWidgetSwitcher.
	SWidgetSwitcher& Slate() const { return static_cast<SWidgetSwitcher&>(*MyWidget); }
};
