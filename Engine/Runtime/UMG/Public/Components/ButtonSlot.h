#pragma once

#include "CoreMinimal.h"
#include "Components/AlignedPanelSlot.h"
#include "ButtonSlot.generated.h"

class SCompoundWidget;

// The one slot of a UButton: its child's padding and alignment.
UCLASS()
class UButtonSlot : public UAlignedPanelSlot
{
	GENERATED_BODY()

public:
	UButtonSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// The Slate widget whose child slot this one sets, while in the panel.
	void BuildSlot(SCompoundWidget* InWidget);
};
