/*
 * Wraps a Slate text box and rebroadcasts committed text through OnTextCommitted. Style and focus
 * options are fields here, pushed by SynchronizeProperties, while text, hint, password and
 * read-only state go straight to the Slate widget.
 */
#include "Components/EditableTextBox.h"

UEditableTextBox::UEditableTextBox(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer), WidgetStyle(FEditableTextBoxStyle::GetDefault())
{
	TSharedRef<SEditableTextBox> Box = MakeShared<SEditableTextBox>();
	// Captured weakly because Slate may hold the text box longer than this object lives; a commit
	// after that is dropped.
	const TWeakObjectPtr<UEditableTextBox> Self(this);
	Box->SetOnTextCommitted([Self](const FText& Text, ETextCommit::Type How)
	{
		if (UEditableTextBox* Live = Self.Get())
		{
			Live->OnTextCommitted.Broadcast(Text, How);
		}
	});
	MyWidget = Box;
	// Comes after MyWidget is set, since the push goes through Slate().
	SynchronizeProperties();
}

void UEditableTextBox::SynchronizeProperties()
{
	SEditableTextBox& Box = Slate();
	Box.SetStyle(WidgetStyle);
	Box.SetSelectAllTextWhenFocused(SelectAllTextWhenFocused);
	Box.SetClearKeyboardFocusOnCommit(ClearKeyboardFocusOnCommit);
	// Zero or negative widths become 0: -5 gives 0, and 120 stays 120.
	Box.SetMinimumDesiredWidth(MinimumDesiredWidth > 0.0f ? MinimumDesiredWidth : 0.0f);
}

void UEditableTextBox::SetText(const FText& InText) { Slate().SetText(InText); }
FText UEditableTextBox::GetText() const { return Slate().GetText(); }
void UEditableTextBox::SetHintText(const FText& InHintText) { Slate().SetHintText(InHintText); }
FText UEditableTextBox::GetHintText() const { return Slate().GetHintText(); }
void UEditableTextBox::SetIsPassword(bool bInIsPassword) { Slate().SetIsPassword(bInIsPassword); }
bool UEditableTextBox::GetIsPassword() const { return Slate().IsPassword(); }
void UEditableTextBox::SetIsReadOnly(bool bInIsReadOnly) { Slate().SetIsReadOnly(bInIsReadOnly); }
