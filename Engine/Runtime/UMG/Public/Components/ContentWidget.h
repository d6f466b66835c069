/*
 * Narrows a panel to a single child, so content and slot are read at index 0.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/PanelWidget.h"
#include "ContentWidget.generated.h"

// A panel of one child.
UCLASS(Abstract)
class UContentWidget : public UPanelWidget
{
	GENERATED_BODY()

public:
	UContentWidget(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Replaces the child.
	UPanelSlot* SetContent(UWidget* Content);
	UWidget* GetContent() const { return GetChildAt(0); }
	// Checks the count first, so an empty panel gives null.
	UPanelSlot* GetContentSlot() const { return Slots.Num() > 0 ? Slots[0].Get() : nullptr; }
};
