#pragma once

#include "CoreMinimal.h"
#include "Components/AlignedPanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Widgets/SBoxPanel.h"
#include "BoxSlot.generated.h"

// A slot of a row or column: padding, size rule (automatic by default) and alignment.
UCLASS(Abstract)
class UBoxSlot : public UAlignedPanelSlot
{
	GENERATED_BODY()

public:
	UBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetSize(const FSlateChildSize& InSize);
	const FSlateChildSize& GetSize() const { return Size; }

	// The Slate slot this one sets, while in the panel.
	void BuildSlot(SBoxPanel::FSlot* InSlot);

protected:
	void Apply() override;

private:
	SBoxPanel::FSlot* SlateSlot = nullptr;
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
};
