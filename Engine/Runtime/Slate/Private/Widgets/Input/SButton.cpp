/*
 * Turns mouse and key input into clicks on a bordered widget. A press sets bIsPressed and plays a
 * sound; the matching release clears it and runs the click delegate. The same flag picks the brush
 * and the padding, so the look follows the press. Losing focus or the mouse leaving clears the
 * flag without a click.
 */
#include "Widgets/Input/SButton.h"
#include "Application/SlateApplicationBase.h"

bool SButton::IsAcceptKey(const FKey& Key)
{
	return Key == EKeys::Enter || Key == EKeys::SpaceBar || Key == EKeys::Gamepad_FaceButton_Bottom;
}

FMargin SButton::GetCombinedPadding() const
{
	// Pressed and normal padding can differ, which lets the content shift while the button is
	// held.
	const FMargin& State = bIsPressed ? Style.PressedPadding : Style.NormalPadding;
	return FMargin(ContentPadding.Left + State.Left, ContentPadding.Top + State.Top, ContentPadding.Right + State.Right, ContentPadding.Bottom + State.Bottom);
}

FVector2D SButton::ComputeDesiredSize(float) const
{
	return ChildSlot.Widget->GetDesiredSize() + GetCombinedPadding().GetDesiredSize() + ChildSlot.SlotPadding.GetDesiredSize();
}

void SButton::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FMargin Padding = GetCombinedPadding();
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	// Clamped at zero: a width of 10 with 8 of padding on each side gives 0, not -6.
	const FGeometry Inner = AllottedGeometry.MakeChild(FVector2D(Padding.Left, Padding.Top),
		FVector2D(FMath::Max(0.0, Size.X - Padding.Left - Padding.Right), FMath::Max(0.0, Size.Y - Padding.Top - Padding.Bottom)));
	SBorder::ArrangeChildren(Inner, ArrangedChildren);
}

const FSlateBrush* SButton::GetCurrentBrush() const
{
	// The order sets the priority: disabled hides pressed, and pressed hides hovered.
	if (!IsEnabled())
	{
		return &Style.Disabled;
	}
	if (bIsPressed)
	{
		return &Style.Pressed;
	}
	return IsHovered() ? &Style.Hovered : &Style.Normal;
}

void SButton::Press()
{
	// A repeated key-down while held must not play the sound again.
	if (!bIsPressed)
	{
		bIsPressed = true;
		FSlateApplicationBase::Get().PlaySound(Style.PressedSlateSound);
	}
}

FReply SButton::Release(bool bClick)
{
	// The flag is cleared before the delegate runs, so a handler that comes back into the button
	// finds it released.
	const bool bWasPressed = bIsPressed;
	bIsPressed = false;
	// Enabled is checked again because the button may have been disabled while it was held.
	if (bWasPressed && bClick && IsEnabled() && OnClickedDelegate.IsBound())
	{
		return OnClickedDelegate.Execute();
	}
	return FReply::Handled();
}

FReply SButton::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (!IsEnabled() || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	Press();
	return FReply::Handled();
}

FReply SButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!bIsPressed || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	// Letting go outside the button releases it without a click. The delegate's own reply is
	// dropped, and the event counts as handled either way.
	Release(MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()));
	return FReply::Handled();
}

void SButton::OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	SBorder::OnMouseEnter(MyGeometry, MouseEvent);
	if (IsEnabled())
	{
		FSlateApplicationBase::Get().PlaySound(Style.HoveredSlateSound);
	}
}

void SButton::OnMouseLeave(const FPointerEvent& MouseEvent)
{
	SBorder::OnMouseLeave(MouseEvent);
	// Cancels the press, so dragging out, back in and letting go doesn't click. This also cancels
	// a press begun with a key.
	bIsPressed = false;
}

FReply SButton::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!IsEnabled() || !IsAcceptKey(InKeyEvent.GetKey()))
	{
		return FReply::Unhandled();
	}
	Press();
	return FReply::Handled();
}

FReply SButton::OnKeyUp(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	if (!bIsPressed || !IsAcceptKey(InKeyEvent.GetKey()))
	{
		return FReply::Unhandled();
	}
	// A key has no position to test, so its release always asks for a click.
	Release(true);
	return FReply::Handled();
}

void SButton::OnFocusLost(EFocusCause)
{
	// The key-up may now go elsewhere; without this the button would stay pressed.
	bIsPressed = false;
}
