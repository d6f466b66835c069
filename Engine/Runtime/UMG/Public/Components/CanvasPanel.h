/*
 * Declares a panel that places children freely on an SConstraintCanvas, with each child's
 * placement held in its UCanvasPanelSlot.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "Widgets/Layout/SConstraintCanvas.h"
#include "CanvasPanel.generated.h"

class UCanvasPanelSlot;

// Children placed by anchors, offsets and alignment.
UCLASS()
class UCanvasPanel : public UPanelWidget
{
	GENERATED_BODY()

public:
	UCanvasPanel(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Returns the child's slot already typed, ready for setting anchors and offsets.
	UCanvasPanelSlot* AddChildToCanvas(UWidget* Content);

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;
};
