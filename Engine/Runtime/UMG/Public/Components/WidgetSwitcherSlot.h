/*
 * A switcher child's slot, with no layout settings added to those of UPanelSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "WidgetSwitcherSlot.generated.h"

UCLASS()
class UWidgetSwitcherSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UWidgetSwitcherSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());
};
