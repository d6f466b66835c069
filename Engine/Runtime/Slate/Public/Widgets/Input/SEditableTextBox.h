#pragma once

#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"
#include "Widgets/SWidget.h"

// A one-line text field in a style: the background for its state (read-only, focused, hovered or
// normal), the text in the style's font (bullets in password mode) or, while empty, the hint.
// Enter commits the text; so does losing focus.
class SEditableTextBox : public SWidget
{
public:
	using FOnTextCommitted = TFunction<void(const FText&, ETextCommit::Type)>;

	void SetStyle(const FEditableTextBoxStyle& InStyle) { Style = InStyle; }
	const FEditableTextBoxStyle& GetStyle() const { return Style; }
	void SetText(const FText& InText) { Text = InText; }
	const FText& GetText() const { return Text; }
	void SetHintText(const FText& InHint) { HintText = InHint; }
	const FText& GetHintText() const { return HintText; }
	void SetIsPassword(bool bInPassword) { bIsPassword = bInPassword; }
	bool IsPassword() const { return bIsPassword; }
	void SetIsReadOnly(bool bInReadOnly) { bIsReadOnly = bInReadOnly; }
	void SetSelectAllTextWhenFocused(bool bInSelectAll) { bSelectAllTextWhenFocused = bInSelectAll; }
	void SetClearKeyboardFocusOnCommit(bool bInClear) { bClearKeyboardFocusOnCommit = bInClear; }
	void SetMinimumDesiredWidth(float InWidth) { MinimumDesiredWidth = InWidth; }
	float GetMinimumDesiredWidth() const { return MinimumDesiredWidth; }
	void SetOnTextCommitted(FOnTextCommitted InOnTextCommitted) { OnTextCommitted = MoveTemp(InOnTextCommitted); }

	// What is drawn for the text: the text, or a bullet per character in password mode.
	FString GetDisplayedText() const;

	bool SupportsKeyboardFocus() const override { return !bIsReadOnly; }
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnFocusLost(EFocusCause Cause) override;

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	void Commit(ETextCommit::Type How);

	FEditableTextBoxStyle Style = FEditableTextBoxStyle::GetDefault();
	FText Text;
	FText HintText;
	bool bIsPassword = false;
	bool bIsReadOnly = false;
	bool bSelectAllTextWhenFocused = false;
	bool bClearKeyboardFocusOnCommit = true;
	float MinimumDesiredWidth = 0.0f;
	FOnTextCommitted OnTextCommitted;
};
