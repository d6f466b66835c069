/*
 * Shows one child inside a Slate border with a brush, padding and alignment. The border keeps its
 * own copy of these settings, passes them to a newly added slot, and updates both that slot and
 * the Slate widget when they change.
 */
#include "Components/Border.h"
#include "Components/BorderSlot.h"

UBorder::UBorder(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Slate gets the address of Background, not a copy, so the member must outlive its use by the
	// Slate widget.
	MyWidget = SNew(SBorder).Padding(Padding).BorderImage(&Background);
}

void UBorder::SetBrush(const FSlateBrush& InBrush)
{
	Background = InBrush;
	Slate().SetBorderImage(&Background);
}

void UBorder::SetBrushColor(const FLinearColor& InColor)
{
	BrushColor = InColor;
	Slate().SetBorderBackgroundColor(InColor);
}

void UBorder::SetPadding(const FMargin& InPadding)
{
	Padding = InPadding;
	// The slot is kept in step because its Apply writes padding and both alignments together; a
	// stale padding would return at the next alignment change. With no child, the stored value
	// waits for OnSlotAdded.
	if (UBorderSlot* ContentSlot = Cast<UBorderSlot>(GetContentSlot()))
	{
		ContentSlot->SetPadding(InPadding);
	}
	Slate().SetPadding(InPadding);
}

void UBorder::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	if (UBorderSlot* ContentSlot = Cast<UBorderSlot>(GetContentSlot()))
	{
		ContentSlot->SetHorizontalAlignment(InHorizontalAlignment);
	}
	Slate().SetHAlign(InHorizontalAlignment);
}

void UBorder::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	if (UBorderSlot* ContentSlot = Cast<UBorderSlot>(GetContentSlot()))
	{
		ContentSlot->SetVerticalAlignment(InVerticalAlignment);
	}
	Slate().SetVAlign(InVerticalAlignment);
}

UClass* UBorder::GetSlotClass() const
{
	return UBorderSlot::StaticClass();
}

void UBorder::OnSlotAdded(UPanelSlot* InSlot)
{
	UBorderSlot* BorderSlot = CastChecked<UBorderSlot>(InSlot);
	// The border's own settings are the new slot's.
	BorderSlot->SetPadding(Padding);
	BorderSlot->SetHorizontalAlignment(HorizontalAlignment);
	BorderSlot->SetVerticalAlignment(VerticalAlignment);
	Slate().SetContent(InSlot->Content->TakeWidget());
	// Attached last, so the settings stored above reach the placement in this call.
	BorderSlot->BuildSlot(&Slate());
}

void UBorder::OnSlotRemoved(UPanelSlot* InSlot)
{
	CastChecked<UBorderSlot>(InSlot)->BuildSlot(nullptr);
	Slate().SetContent(SNullWidget::NullWidget);
}
