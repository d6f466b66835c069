#pragma once

#include "CoreMinimal.h"
#include "Components/AlignedPanelSlot.h"
#include "Widgets/SOverlay.h"
#include "OverlaySlot.generated.h"

// A child's padding and alignment in its overlay (top-left by default).
UCLASS()
class UOverlaySlot : public UAlignedPanelSlot
{
	GENERATED_BODY()

public:
	UOverlaySlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void BuildSlot(SOverlay::FOverlaySlot* InSlot);
};
