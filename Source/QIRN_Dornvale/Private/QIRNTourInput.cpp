/*
 * Filters input before the UI and the game get it, to serve the walkthrough's quick-hide key. Key
 * and mouse button events all go through HandleKey, which looks first at a running key capture,
 * then at the quick-hide toggle, then at the combat key block; returning true swallows the event.
 * Analog and wheel events have shorter tests of their own. BeginKeyCapture arms the capture
 * through bCapturing and CaptureCallback, and an accepted key goes into the user settings config,
 * from which GetQuickHideKey reads it at the next event.
 */
#include "QIRNTourInput.h"

#include "GameFramework/PlayerController.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"

namespace
{
	const TCHAR* const SettingsSection = TEXT("QIRN");
	const TCHAR* const QuickHideKeySetting = TEXT("QuickHideKey");

	// Capture state shared by the functions below: BeginKeyCapture sets both values and EndCapture
	// clears both, so a callback is not held past its capture.
	bool bCapturing = false;
	TFunction<void(bool, const FString&)> CaptureCallback;

	struct FKeyUse
	{
		FKey Key;
		const TCHAR* Action;
	};

	// The keys the game already uses, with what for; the first row of a key wins. The shooter's
	// own keys first, then the crossplay soldier's.
	const TArray<FKeyUse>& KeysInUse()
	{
		// ValidateKey searches the rows from the top and puts Action into its refusal message, so
		// each text has to read well after "already used for".
		static const TArray<FKeyUse> Table = {
			{EKeys::W, TEXT("moving")},
			{EKeys::A, TEXT("moving")},
			{EKeys::S, TEXT("moving")},
			{EKeys::D, TEXT("moving")},
			{EKeys::SpaceBar, TEXT("jumping")},
			{EKeys::LeftShift, TEXT("sprinting")},
			{EKeys::RightShift, TEXT("sprinting")},
			{EKeys::C, TEXT("crouching")},
			{EKeys::LeftControl, TEXT("crouching")},
			{EKeys::V, TEXT("rolling")},
			{EKeys::LeftAlt, TEXT("rolling")},
			{EKeys::X, TEXT("diving")},
			{EKeys::Q, TEXT("swapping weapons")},
			{EKeys::R, TEXT("restarting")},
			{EKeys::Enter, TEXT("restarting")},
			{EKeys::Escape, TEXT("the pause menu")},
			{EKeys::Tab, TEXT("the pause menu")},
			{EKeys::L, TEXT("leaving a game")},
			{EKeys::F1, TEXT("joining invites")},
			{EKeys::F2, TEXT("dismissing invites")},
			{EKeys::LeftMouseButton, TEXT("firing")},
			{EKeys::RightMouseButton, TEXT("aiming")},
			{EKeys::Gamepad_FaceButton_Bottom, TEXT("jumping")},
			{EKeys::Gamepad_FaceButton_Right, TEXT("crouching")},
			{EKeys::Gamepad_FaceButton_Left, TEXT("leaving a game")},
			{EKeys::Gamepad_FaceButton_Top, TEXT("swapping weapons")},
			{EKeys::Gamepad_LeftShoulder, TEXT("rolling")},
			{EKeys::Gamepad_RightShoulder, TEXT("the game")},
			{EKeys::Gamepad_LeftTrigger, TEXT("aiming")},
			{EKeys::Gamepad_RightTrigger, TEXT("firing")},
			{EKeys::Gamepad_LeftThumbstick, TEXT("sprinting")},
			{EKeys::Gamepad_RightThumbstick, TEXT("diving")},
			{EKeys::Gamepad_Special_Left, TEXT("the pause menu")},
			{EKeys::Gamepad_Special_Right, TEXT("the menu")},
			{EKeys::Gamepad_DPad_Up, TEXT("joining invites")},
			{EKeys::Gamepad_DPad_Down, TEXT("dismissing invites")},
			{EKeys::E, TEXT("the tactical gadget")},
			{EKeys::One, TEXT("picking a weapon")},
			{EKeys::Two, TEXT("picking a weapon")},
			{EKeys::Four, TEXT("killstreaks")},
			{EKeys::Five, TEXT("killstreaks")},
			{EKeys::Six, TEXT("killstreaks")},
			{EKeys::RightAlt, TEXT("rolling")},
			{EKeys::I, TEXT("inspecting the weapon")},
			{EKeys::B, TEXT("changing class")},
			{EKeys::MiddleMouseButton, TEXT("melee")},
			{EKeys::MouseScrollUp, TEXT("swapping weapons")},
			{EKeys::MouseScrollDown, TEXT("swapping weapons")},
			{EKeys::Gamepad_DPad_Left, TEXT("rolling")},
			{EKeys::Gamepad_DPad_Right, TEXT("killstreaks")},
		};
		return Table;
	}

	// The combat keys swallowed while the walkthrough is on in a game.
	const TArray<FKey>& BlockedKeys()
	{
		// The triggers are listed twice, as buttons for HandleKey and as axes for
		// HandleAnalogInputEvent. The axes of the sticks are absent, so walking and looking around
		// still work.
		static const TArray<FKey> Table = {EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::Q, EKeys::R, EKeys::V, EKeys::X, EKeys::LeftAlt,
			EKeys::Gamepad_LeftTrigger, EKeys::Gamepad_RightTrigger, EKeys::Gamepad_FaceButton_Top, EKeys::Gamepad_LeftShoulder,
			EKeys::Gamepad_RightThumbstick, EKeys::Gamepad_LeftTriggerAxis, EKeys::Gamepad_RightTriggerAxis};
		return Table;
	}

	// Keys a running capture lets through, so that the screens can still be clicked and navigated.
	bool PassesCapture(const FKey& Key)
	{
		static const TArray<FKey> Table = {EKeys::LeftMouseButton, EKeys::Enter, EKeys::SpaceBar, EKeys::Tab, EKeys::Up, EKeys::Down, EKeys::Left,
			EKeys::Right, EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_DPad_Up, EKeys::Gamepad_DPad_Down};
		return Table.Contains(Key) || Key.IsAxis1D() || Key.IsAxis2D();
	}

	// The local game world when it is a game map whose player does not use the mouse cursor, else null.
	UWorld* GameMapWithoutCursor(bool bTestCursor)
	{
		APlayerController* Controller = nullptr;
		UWorld* World = QIRNTour::FindLocalGameWorld(Controller);
		// The world is tested first, because Controller counts as filled once a world was
		// returned. The cursor matters when bTestCursor is set; the analog handler leaves that
		// test out.
		if (!World || UQIRNOnline::IsMenuWorld(World) || (bTestCursor && Controller->ShouldShowMouseCursor()))
		{
			return nullptr;
		}
		return World;
	}

	void EndCapture()
	{
		bCapturing = false;
		CaptureCallback = nullptr;
	}
}

namespace QIRNTour
{
	FKey GetQuickHideKey()
	{
		FString Name;
		if (GConfig)
		{
			GConfig->GetString(SettingsSection, QuickHideKeySetting, Name, GGameUserSettingsIni);
		}
		// A name that belongs to no known key gives an invalid FKey, so a mistyped setting counts
		// as no key.
		const FKey Key(*Name);
		return !Name.IsEmpty() && Key.IsValid() ? Key : FKey();
	}

	bool HasQuickHideKey()
	{
		return GetQuickHideKey().IsValid();
	}

	void SaveQuickHideKey(const FKey& Key)
	{
		if (GConfig)
		{
			// SetString changes the cached config, which the next GetQuickHideKey reads; Flush
			// writes it to disk so that the choice outlasts the session.
			GConfig->SetString(SettingsSection, QuickHideKeySetting, *Key.ToString(), GGameUserSettingsIni);
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}

	FKey GetRecommendedKey()
	{
		return EKeys::Tilde;
	}

	FString GetKeyLabel(const FKey& Key)
	{
		// Some of these keys are refused by ValidateKey but still need a label, because the
		// refusal message names the key.
		static const TMap<FKey, FString> Labels = {
			{EKeys::Tilde, TEXT("~")},
			{EKeys::ThumbMouseButton, TEXT("MOUSE 4")},
			{EKeys::ThumbMouseButton2, TEXT("MOUSE 5")},
			{EKeys::MiddleMouseButton, TEXT("MIDDLE CLICK")},
			{EKeys::Gamepad_DPad_Left, TEXT("D-PAD LEFT")},
			{EKeys::Gamepad_DPad_Right, TEXT("D-PAD RIGHT")},
		};
		if (!Key.IsValid())
		{
			return TEXT("NOT SET");
		}
		if (const FString* Label = Labels.Find(Key))
		{
			return *Label;
		}
		return Key.GetDisplayName(false).ToString().ToUpper();
	}

	// Returns true when the key is refused, not when it is fine. OutMessage may be null and stays
	// untouched for an accepted key. For V the text is "V is already used for rolling - pick
	// another key."
	bool ValidateKey(const FKey& Key, FString* OutMessage)
	{
		for (const FKeyUse& Use : KeysInUse())
		{
			if (Use.Key == Key)
			{
				if (OutMessage)
				{
					*OutMessage = FString::Printf(TEXT("%s is already used for %s - pick another key."), *GetKeyLabel(Key), Use.Action);
				}
				return true;
			}
		}
		if (Key.IsAxis1D() || Key.IsAxis2D() || Key.IsAxis3D() || Key == EKeys::LeftCommand || Key == EKeys::RightCommand || Key.IsTouch())
		{
			if (OutMessage)
			{
				*OutMessage = TEXT("That one can't be used - press a keyboard key or a mouse side button.");
			}
			return true;
		}
		return false;
	}

	bool IsBlockedKey(const FKey& Key)
	{
		return BlockedKeys().Contains(Key);
	}

	void BeginKeyCapture(TFunction<void(bool, const FString&)> Callback)
	{
		// Replaces the callback of a capture that is still running, without calling it.
		CaptureCallback = MoveTemp(Callback);
		bCapturing = true;
	}

	void CancelKeyCapture()
	{
		// The waiting callback is dropped without being called; a cancel by key in HandleKey does
		// call it.
		EndCapture();
	}

	bool IsCapturing()
	{
		return bCapturing;
	}

	bool HandleKey(const FKey& Key, bool bDown, bool bRepeat)
	{
		if (bCapturing)
		{
			if (PassesCapture(Key))
			{
				return false;
			}
			if (!bDown)
			{
				// Releases are swallowed during a capture, so the game gets no key-up for a press
				// it never saw.
				return true;
			}
			// The callback may start a new capture: the state changes before it is called.
			const TFunction<void(bool, const FString&)> Callback = CaptureCallback;
			FString Refusal;
			// Tested before ValidateKey, since both keys are in the table of used keys and would
			// be refused instead of cancelling. The empty message tells a cancel from a refusal.
			if (Key == EKeys::Escape || Key == EKeys::Gamepad_FaceButton_Right)
			{
				EndCapture();
				if (Callback)
				{
					Callback(false, FString());
				}
			}
			else if (ValidateKey(Key, &Refusal))
			{
				// The capture is not ended here, so the player can press another key straight
				// away.
				if (Callback)
				{
					Callback(false, Refusal);
				}
			}
			else
			{
				// Once saved, the release of this same press arrives as the quick-hide key and is
				// swallowed without a toggle.
				SaveQuickHideKey(Key);
				EndCapture();
				if (Callback)
				{
					Callback(true, FString());
				}
			}
			return true;
		}

		const FKey QuickHideKey = GetQuickHideKey();
		if (QuickHideKey.IsValid() && Key == QuickHideKey)
		{
			APlayerController* Controller = nullptr;
			// One press gives one toggle: releases and the repeats of a held key change nothing.
			if (bDown && !bRepeat && FindLocalGameWorld(Controller))
			{
				SetActive(!IsActive());
			}
			// Swallowed even when nothing was toggled, so the key has no second effect elsewhere.
			return true;
		}
		// Presses and releases are blocked alike, but not while the mouse cursor is shown, so that
		// a screen opened over the game can be clicked.
		return IsActive() && IsBlockedKey(Key) && GameMapWithoutCursor(true);
	}
}

// The interface demands a Tick; the work here is driven by events alone.
void FQIRNTourInput::Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor)
{
}

bool FQIRNTourInput::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	return QIRNTour::HandleKey(InKeyEvent.GetKey(), true, InKeyEvent.IsRepeat());
}

bool FQIRNTourInput::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	return QIRNTour::HandleKey(InKeyEvent.GetKey(), false, false);
}

bool FQIRNTourInput::HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent)
{
	// The trigger axes are held back here, as blocking the trigger buttons would not stop their
	// analog values.
	return QIRNTour::IsActive() && !QIRNTour::IsCapturing() && QIRNTour::IsBlockedKey(InAnalogInputEvent.GetKey()) && GameMapWithoutCursor(false);
}

bool FQIRNTourInput::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	// Mouse buttons take the same path as keys, which lets a side button be captured and used as
	// the quick-hide key.
	return QIRNTour::HandleKey(MouseEvent.GetEffectingButton(), true, false);
}

bool FQIRNTourInput::HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	return QIRNTour::HandleKey(MouseEvent.GetEffectingButton(), false, false);
}

bool FQIRNTourInput::HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	return QIRNTour::IsActive() && GameMapWithoutCursor(true);
}

const TCHAR* FQIRNTourInput::GetDebugName() const
{
	return TEXT("QIRNTourInput");
}
