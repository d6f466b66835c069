/*
 * Wraps a Slate button that holds one child and rebroadcasts its clicks through OnClicked. Style
 * and background color are stored here as well as sent to Slate, and the child's slot controls its
 * placement while attached.
 */
#include "Components/Button.h"
#include "Components/ButtonSlot.h"

UButton::UButton(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	TSharedRef<SButton> Button = MakeShared<SButton>();
	Button->SetButtonStyle(WidgetStyle);
	// Four units at the sides and two above and below, centered: the same defaults as UButtonSlot,
	// so adding a child with an untouched slot keeps this layout.
	Button->SetPadding(FMargin(4.0f, 2.0f));
	Button->SetHAlign(HAlign_Center);
	Button->SetVAlign(VAlign_Center);
	// The click goes to OnClicked while the button object lives.
	const TWeakObjectPtr<UButton> Self(this);
	Button->SetOnClicked(FOnClicked::CreateLambda([Self]()
	{
		if (UButton* Live = Self.Get())
		{
			Live->OnClicked.Broadcast();
		}
		// The click counts as handled even when the button object is gone and nothing was
		// broadcast.
		return FReply::Handled();
	}));
	MyWidget = Button;
}

void UButton::SetStyle(const FButtonStyle& InStyle)
{
	WidgetStyle = InStyle;
	Slate().SetButtonStyle(InStyle);
}

void UButton::SetBackgroundColor(const FLinearColor& InColor)
{
	BackgroundColor = InColor;
	Slate().SetBorderBackgroundColor(InColor);
}

bool UButton::IsPressed() const
{
	return Slate().IsPressed();
}

UClass* UButton::GetSlotClass() const
{
	return UButtonSlot::StaticClass();
}

void UButton::OnSlotAdded(UPanelSlot* InSlot)
{
	Slate().SetContent(InSlot->Content->TakeWidget());
	CastChecked<UButtonSlot>(InSlot)->BuildSlot(&Slate());
}

void UButton::OnSlotRemoved(UPanelSlot* InSlot)
{
	// After this, changes to the removed slot no longer reach the button's placement.
	CastChecked<UButtonSlot>(InSlot)->BuildSlot(nullptr);
	Slate().SetContent(SNullWidget::NullWidget);
}
