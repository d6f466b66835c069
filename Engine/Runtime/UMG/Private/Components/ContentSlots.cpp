#include "Components/BorderSlot.h"
#include "Components/ButtonSlot.h"
#include "Components/SizeBoxSlot.h"
#include "Widgets/SCompoundWidget.h"

USizeBoxSlot::USizeBoxSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void USizeBoxSlot::BuildSlot(SCompoundWidget* InWidget)
{
	SlateWidget = InWidget;
	Apply();
}

void USizeBoxSlot::Apply()
{
	if (SlateWidget)
	{
		SlateWidget->SetPadding(Padding);
		SlateWidget->SetHAlign(HorizontalAlignment);
		SlateWidget->SetVAlign(VerticalAlignment);
	}
}

void USizeBoxSlot::SetPadding(const FMargin& InPadding)
{
	Padding = InPadding;
	Apply();
}

void USizeBoxSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	Apply();
}

void USizeBoxSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	Apply();
}

UBorderSlot::UBorderSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UBorderSlot::BuildSlot(SCompoundWidget* InWidget)
{
	SlateWidget = InWidget;
	Apply();
}

void UBorderSlot::Apply()
{
	if (SlateWidget)
	{
		SlateWidget->SetPadding(Padding);
		SlateWidget->SetHAlign(HorizontalAlignment);
		SlateWidget->SetVAlign(VerticalAlignment);
	}
}

void UBorderSlot::SetPadding(const FMargin& InPadding)
{
	Padding = InPadding;
	Apply();
}

void UBorderSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	Apply();
}

void UBorderSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	Apply();
}

UButtonSlot::UButtonSlot(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UButtonSlot::BuildSlot(SCompoundWidget* InWidget)
{
	SlateWidget = InWidget;
	Apply();
}

void UButtonSlot::Apply()
{
	if (SlateWidget)
	{
		SlateWidget->SetPadding(Padding);
		SlateWidget->SetHAlign(HorizontalAlignment);
		SlateWidget->SetVAlign(VerticalAlignment);
	}
}

void UButtonSlot::SetPadding(const FMargin& InPadding)
{
	Padding = InPadding;
	Apply();
}

void UButtonSlot::SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment)
{
	HorizontalAlignment = InHorizontalAlignment;
	Apply();
}

void UButtonSlot::SetVerticalAlignment(EVerticalAlignment InVerticalAlignment)
{
	VerticalAlignment = InVerticalAlignment;
	Apply();
}
