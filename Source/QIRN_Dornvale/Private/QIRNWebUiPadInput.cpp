/*
 * Sends gamepad input and Escape to the page while the menu is shown, and keeps them from the game
 * by answering true. With the host gone or hidden, ShownHost gives null and the handlers let the
 * event through. Buttons and the left stick both end in SendPad, which does the repeating.
 */
#include "QIRNWebUiPadInput.h"

#include "InputCoreTypes.h"
#include "QIRNWebUi.h"

namespace
{
	// A stick leaves the centre beyond this.
	constexpr float StickThreshold = 0.6f;
}

UQIRNWebUi* FQIRNWebUiPadInput::ShownHost() const
{
	UQIRNWebUi* Host = Owner.Get();
	return Host && Host->bVisible ? Host : nullptr;
}

bool FQIRNWebUiPadInput::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	UQIRNWebUi* Host = ShownHost();
	if (!Host)
	{
		return false;
	}
	const FKey& Key = InKeyEvent.GetKey();
	// The quick-hide key capture, which would take Escape first, is not part of the game yet.
	if (Key == EKeys::Escape)
	{
		// Key repeats are swallowed without a new event, so holding Escape acts once.
		if (!InKeyEvent.IsRepeat())
		{
			Host->Send(TEXT("esc"));
		}
		return true;
	}
	if (!Key.IsGamepadKey())
	{
		return false;
	}
	const FString Name = UQIRNWebUi::GetPadButtonName(Key);
	// Repeats are left out because Tick produces them for directions at its own pace.
	if (!Name.IsEmpty() && !InKeyEvent.IsRepeat())
	{
		Host->SendPad(Name, true);
	}
	return true;
}

bool FQIRNWebUiPadInput::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	UQIRNWebUi* Host = ShownHost();
	if (!Host || !InKeyEvent.GetKey().IsGamepadKey())
	{
		return false;
	}
	const FString Name = UQIRNWebUi::GetPadButtonName(InKeyEvent.GetKey());
	if (!Name.IsEmpty())
	{
		Host->SendPad(Name, false);
	}
	return true;
}

bool FQIRNWebUiPadInput::HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent)
{
	UQIRNWebUi* Host = ShownHost();
	const FKey& Key = InAnalogInputEvent.GetKey();
	if (!Host || !Key.IsGamepadKey())
	{
		return false;
	}
	const float Value = InAnalogInputEvent.GetAnalogValue();
	FString* Held = nullptr;
	FString Direction;
	if (Key == EKeys::Gamepad_LeftX)
	{
		// Moving from 0.7 to -0.8 turns "right" into "left"; exactly 0.6 still counts as centred.
		Held = &StickX;
		Direction = Value > StickThreshold ? TEXT("right") : Value < -StickThreshold ? TEXT("left") : TEXT("");
	}
	else if (Key == EKeys::Gamepad_LeftY)
	{
		Held = &StickY;
		Direction = Value > StickThreshold ? TEXT("up") : Value < -StickThreshold ? TEXT("down") : TEXT("");
	}
	if (Held && Direction != *Held)
	{
		if (!Held->IsEmpty())
		{
			// The old direction is released before the new one is pressed, so a stick back at the
			// centre ends its repeat.
			Host->SendPad(*Held, false);
		}
		*Held = Direction;
		if (!Direction.IsEmpty())
		{
			Host->SendPad(Direction, true);
		}
	}
	return true;
}
