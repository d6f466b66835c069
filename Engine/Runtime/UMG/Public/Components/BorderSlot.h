#pragma once

#include "CoreMinimal.h"
#include "Components/PanelSlot.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "BorderSlot.generated.h"

class SCompoundWidget;

// The one slot of a UBorder: its child's padding and alignment.
UCLASS()
class UBorderSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UBorderSlot(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetPadding(const FMargin& InPadding);
	const FMargin& GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

	// The Slate widget whose child slot this one sets, while in the panel.
	void BuildSlot(SCompoundWidget* InWidget);

private:
	void Apply();

	SCompoundWidget* SlateWidget = nullptr;
	FMargin Padding = FMargin(4.0f, 2.0f);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
};
