#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/SOverlay.h"
#include "Overlay.generated.h"

class UOverlaySlot;

// Children stacked, each placed in the whole area by its slot; later ones above.
UCLASS()
class UOverlay : public UPanelWidget
{
	GENERATED_BODY()

public:
	UOverlay(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UOverlaySlot* AddChildToOverlay(UWidget* Content);

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
