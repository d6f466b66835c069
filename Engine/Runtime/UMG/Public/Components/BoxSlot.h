#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "Layout/Margin.h"
#include "Widgets/SBoxPanel.h"
#include "BoxSlot.generated.h"

// A slot of a row or column: padding, size rule (automatic by default) and alignment.
UCLASS(Abstract)
class UBoxSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UBoxSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetPadding(const FMargin& InPadding);
	const FMargin& GetPadding() const { return Padding; }
	void SetSize(const FSlateChildSize& InSize);
	const FSlateChildSize& GetSize() const { return Size; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

	// The Slate slot this one sets, while in the panel.
	void BuildSlot(SBoxPanel::FSlot* InSlot);

private:
	void Apply();

	SBoxPanel::FSlot* SlateSlot = nullptr;
	FMargin Padding;
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
};
