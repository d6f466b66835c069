#pragma once

#include "Delegates/Delegate.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Layout/SBorder.h"

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

// A pressable border around one child. Its style gives the brush for each state (normal, hovered,
// pressed, disabled), the extra padding pressed and not, and the sounds: the hover sound when the
// mouse enters, the press sound when it is pressed. A click is a press and release of the left
// mouse button over it, or of Enter, Space or the gamepad's bottom face button while it has focus.
class SButton : public SBorder
{
public:
	void SetButtonStyle(const FButtonStyle& InStyle) { Style = InStyle; }
	const FButtonStyle& GetButtonStyle() const { return Style; }
	void SetContentPadding(const FMargin& InPadding) { ContentPadding = InPadding; }
	void SetIsFocusable(bool bInFocusable) { bIsFocusable = bInFocusable; }
	void SetOnClicked(const FOnClicked& InOnClicked) { OnClickedDelegate = InOnClicked; }
	bool IsPressed() const { return bIsPressed; }

	bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	void OnFocusLost(EFocusCause Cause) override;

	// Enter, Space and the gamepad's bottom face button.
	static bool IsAcceptKey(const FKey& Key);

protected:
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
	const FSlateBrush* GetCurrentBrush() const override;

private:
	FMargin GetCombinedPadding() const;
	void Press();
	FReply Release(bool bClick);

	FButtonStyle Style;
	FMargin ContentPadding;
	bool bIsFocusable = true;
	bool bIsPressed = false;
	FOnClicked OnClickedDelegate;
};
