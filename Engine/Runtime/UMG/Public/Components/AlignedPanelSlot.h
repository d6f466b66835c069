#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SlotBase.h"
#include "AlignedPanelSlot.generated.h"

// A slot that places its child by padding and alignment; what is set goes to the Slate slot
// while the child is in the panel. Each kind starts from its own padding and alignment.
UCLASS(Abstract)
class UAlignedPanelSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UAlignedPanelSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetPadding(const FMargin& InPadding);
	const FMargin& GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

protected:
	// Sets the Slate slot's place from these settings, now and after each change.
	void BuildPlacement(FSlotPlacement* InPlacement);
	// Copies the settings to the Slate slot, when there is one.
	virtual void Apply();

	FMargin Padding;
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;

private:
	FSlotPlacement* SlatePlacement = nullptr;
};
