#include "Components/WidgetSwitcher.h"
#include "Widgets/Layout/SWidgetSwitcher.h"

UWidgetSwitcher::UWidgetSwitcher(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) { MyWidget = MakeShared<SWidgetSwitcher>(); }

void UWidgetSwitcher::SetActiveWidgetIndex(int32 Index) { static_cast<SWidgetSwitcher&>(*MyWidget).SetActiveWidgetIndex(Index); }

int32 UWidgetSwitcher::GetActiveWidgetIndex() const { return static_cast<const SWidgetSwitcher&>(*MyWidget).GetActiveWidgetIndex(); }

void UWidgetSwitcher::OnSlotAdded(UPanelSlot* InSlot) { static_cast<SWidgetSwitcher&>(*MyWidget).AddSlot(InSlot->Content->TakeWidget()); }

void UWidgetSwitcher::OnSlotRemoved(UPanelSlot* InSlot)
{
	if (InSlot->Content)
	{
		static_cast<SWidgetSwitcher&>(*MyWidget).RemoveSlot(InSlot->Content->TakeWidget());
	}
}
