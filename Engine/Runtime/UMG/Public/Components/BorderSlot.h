#pragma once

#include "CoreMinimal.h"
#include "Components/AlignedPanelSlot.h"
#include "BorderSlot.generated.h"

class SCompoundWidget;

// The one slot of a UBorder: its child's padding and alignment.
UCLASS()
class UBorderSlot : public UAlignedPanelSlot
{
	GENERATED_BODY()

public:
	UBorderSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The Slate widget whose child slot this one sets, while in the panel.
	void BuildSlot(SCompoundWidget* InWidget);
};
