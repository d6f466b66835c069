/*
 * Declares a one-child panel backed by an SBorder. The brush, its colour and the child's placement
 * are kept as fields here, so the getters answer without asking Slate.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Styling/SlateBrush.h"
#include "Widgets/Layout/SBorder.h"
#include "Border.generated.h"

// A brush behind one child; the brush colour multiplies the brush.
UCLASS()
class UBorder : public UContentWidget
{
	GENERATED_BODY()

public:
	UBorder(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetBrush(const FSlateBrush& InBrush);
	// Returns a reference to the border's own brush, so it must not outlive the border; changes go
	// through SetBrush.
	const FSlateBrush& GetBrush() const { return Background; }
	void SetBrushColor(const FLinearColor& InColor);
	const FLinearColor& GetBrushColor() const { return BrushColor; }
	// The child's padding and alignment (the slot's, once there is a child).
	void SetPadding(const FMargin& InPadding);
	const FMargin& GetPadding() const { return Padding; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

protected:
	UClass* GetSlotClass() const override;
	void OnSlotAdded(UPanelSlot* InSlot) override;
	void OnSlotRemoved(UPanelSlot* InSlot) override;

private:
	SBorder& Slate() const { return static_cast<SBorder&>(*MyWidget); }

	FSlateBrush Background;
	FLinearColor BrushColor = FLinearColor::White;
	// The two values are horizontal and vertical: 4 at the left and right, 2 at the top and
	// bottom.
	FMargin Padding = FMargin(4.0f, 2.0f);
	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
};
