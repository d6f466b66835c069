#pragma once

#include "CoreMinimal.h"
#include "Components/AlignedPanelSlot.h"
#include "SizeBoxSlot.generated.h"

class SCompoundWidget;

// The one slot of a USizeBox: its child's padding and alignment.
UCLASS()
class USizeBoxSlot : public UAlignedPanelSlot
{
	GENERATED_BODY()

public:
	USizeBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The Slate widget whose child slot this one sets, while in the panel.
	void BuildSlot(SCompoundWidget* InWidget);
};
