#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Widgets/SOverlay.h"
#include "OverlaySlot.generated.h"

// A child's padding and alignment in its overlay (top-left by default).
UCLASS()
class UOverlaySlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UOverlaySlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetPadding(const FMargin& InPadding);
	const FMargin& GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

	void BuildSlot(SOverlay::FOverlaySlot* InSlot);

private:
	void Apply();

	SOverlay::FOverlaySlot* SlateSlot = nullptr;
	FMargin Padding;
	EHorizontalAlignment HorizontalAlignment = HAlign_Left;
	EVerticalAlignment VerticalAlignment = VAlign_Top;
};
