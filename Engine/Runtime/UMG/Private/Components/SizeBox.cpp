/*
 * Holds one child in a Slate box whose width and height can be overridden or limited. Overrides
 * are also recorded here with a flag for each axis, while minimum and maximum widths go straight
 * to Slate.
 */
#include "Components/SizeBox.h"
#include "Components/SizeBoxSlot.h"

USizeBox::USizeBox(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), bOverride_WidthOverride(false), bOverride_HeightOverride(false)
{
	MyWidget = SNew(SBox);
	// Only what it holds is hit, not its empty space.
	SetVisibility(ESlateVisibility::SelfHitTestInvisible);
}

void USizeBox::SetWidthOverride(float InWidthOverride)
{
	WidthOverride = InWidthOverride;
	// The flag marks the override as set, so a width of 0 is distinct from no override.
	bOverride_WidthOverride = true;
	Slate().SetWidthOverride(InWidthOverride);
}

void USizeBox::ClearWidthOverride()
{
	bOverride_WidthOverride = false;
	// An empty optional lifts the override. After setting 200 and clearing, WidthOverride still
	// holds 200 but its flag is false.
	Slate().SetWidthOverride(TOptional<float>());
}

void USizeBox::SetHeightOverride(float InHeightOverride)
{
	HeightOverride = InHeightOverride;
	bOverride_HeightOverride = true;
	Slate().SetHeightOverride(InHeightOverride);
}

void USizeBox::ClearHeightOverride()
{
	bOverride_HeightOverride = false;
	Slate().SetHeightOverride(TOptional<float>());
}

void USizeBox::SetMinDesiredWidth(float InMinDesiredWidth)
{
	Slate().SetMinDesiredWidth(InMinDesiredWidth);
}

void USizeBox::SetMaxDesiredWidth(float InMaxDesiredWidth)
{
	Slate().SetMaxDesiredWidth(InMaxDesiredWidth);
}

UClass* USizeBox::GetSlotClass() const
{
	return USizeBoxSlot::StaticClass();
}

void USizeBox::OnSlotAdded(UPanelSlot* InSlot)
{
	Slate().SetContent(InSlot->Content->TakeWidget());
	// Attaching after SetContent writes the slot's stored padding and alignment to the box's child
	// placement.
	CastChecked<USizeBoxSlot>(InSlot)->BuildSlot(&Slate());
}

void USizeBox::OnSlotRemoved(UPanelSlot* InSlot)
{
	CastChecked<USizeBoxSlot>(InSlot)->BuildSlot(nullptr);
	Slate().SetContent(SNullWidget::NullWidget);
}
