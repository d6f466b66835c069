/*
 * Wraps a Slate blur widget that holds a single piece of content. Blur strength is read and
 * written directly on the Slate widget, and removing the slot puts the null widget back.
 */
#include "Components/BackgroundBlur.h"

UBackgroundBlur::UBackgroundBlur(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	MyWidget = MakeShared<SBackgroundBlur>();
}

void UBackgroundBlur::SetBlurStrength(float InStrength)
{
	Slate().SetBlurStrength(InStrength);
}

float UBackgroundBlur::GetBlurStrength() const
{
	return Slate().GetBlurStrength();
}

void UBackgroundBlur::OnSlotAdded(UPanelSlot* InSlot)
{
	Slate().SetContent(InSlot->Content->TakeWidget());
}

void UBackgroundBlur::OnSlotRemoved(UPanelSlot*)
{
	Slate().SetContent(SNullWidget::NullWidget);
}
