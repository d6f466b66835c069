#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"
#include "Styling/SlateTypes.h"
#include "UObject/ScriptDelegates.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "EditableTextBox.generated.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEditableTextBoxCommittedEvent, const FText&, Text, ETextCommit::Type, CommitMethod);

// A one-line text field. The public settings take effect from the next paint.
UCLASS()
class UEditableTextBox : public UWidget
{
	GENERATED_BODY()

public:
	UEditableTextBox(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetText(const FText& InText);
	FText GetText() const;
	void SetHintText(const FText& InHintText);
	FText GetHintText() const;
	void SetIsPassword(bool bInIsPassword);
	bool GetIsPassword() const;
	void SetIsReadOnly(bool bInIsReadOnly);

	void SynchronizeProperties() override;

	// Starts as the engine's default text box style.
	FEditableTextBoxStyle WidgetStyle;
	bool SelectAllTextWhenFocused = false;
	bool ClearKeyboardFocusOnCommit = true;
	// Applies when above 0.
	float MinimumDesiredWidth = 0.0f;

	FOnEditableTextBoxCommittedEvent OnTextCommitted;

private:
	SEditableTextBox& Slate() const { return static_cast<SEditableTextBox&>(*MyWidget); }
};
