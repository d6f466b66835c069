/*
 * Merges keyboard, mouse and gamepad into the soldier's input fields. PollInput clears them, reads
 * keys and mouse, then the pad, and writes the combined result at the end. Held keys become flags
 * and axes, while fresh presses are looked up in the two tables and land in PressedActions by
 * name. TickMovement and ApplyLook read these fields, so the poll has to come before them in a
 * frame. bStickSprint, LastSprintTapTime and bUsingGamepad carry over between polls.
 */
#include "QIRNSoldier.h"

#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/PlatformTime.h"
#include "InputCoreTypes.h"
#include "QIRNPlayerSettings.h"

namespace
{
	constexpr float MouseScale = 0.0022f;
	constexpr float DeadZone = 0.16f;
	// 1 / (1 - DeadZone), that is 1 / 0.84, so that a fully pushed stick still gives 1. Change
	// both together.
	constexpr float DeadZoneRescale = 1.1904762f;
	constexpr float TriggerThreshold = 0.4f;
	constexpr float StickExponent = 1.6f;
	constexpr float StickYawSpeed = 3.2f;
	constexpr float StickPitchSpeed = 2.4f;
	constexpr double DoubleTapSeconds = 0.3;

	struct FKeyAction
	{
		FKey Key;
		FName Action;
	};

	struct FPadActions
	{
		FKey Key;
		TArray<FName> Actions;
	};

	// A key may have several rows, and one press adds the action of each: R gives both reload and
	// restart.
	const TArray<FKeyAction>& KeyboardActions()
	{
		static const TArray<FKeyAction> Table = {
			{EKeys::LeftMouseButton, TEXT("fire")}, {EKeys::R, TEXT("reload")}, {EKeys::R, TEXT("restart")},
			{EKeys::MouseScrollUp, TEXT("swap")}, {EKeys::MouseScrollDown, TEXT("swap")}, {EKeys::One, TEXT("weapon1")},
			{EKeys::Two, TEXT("weapon2")}, {EKeys::LeftShift, TEXT("sprint")}, {EKeys::SpaceBar, TEXT("jump")}, {EKeys::C, TEXT("crouch")},
			{EKeys::LeftControl, TEXT("crouch")}, {EKeys::V, TEXT("melee")}, {EKeys::MiddleMouseButton, TEXT("melee")},
			{EKeys::Q, TEXT("lethal")}, {EKeys::E, TEXT("tactical")}, {EKeys::Four, TEXT("streak1")}, {EKeys::Five, TEXT("streak2")},
			{EKeys::Six, TEXT("streak3")}, {EKeys::LeftAlt, TEXT("roll")}, {EKeys::RightAlt, TEXT("roll")}, {EKeys::X, TEXT("dive")},
			{EKeys::I, TEXT("inspect")}, {EKeys::B, TEXT("changeClass")}, {EKeys::Escape, TEXT("pause")}, {EKeys::Enter, TEXT("restart")},
			{EKeys::Enter, TEXT("uiAccept")}, {EKeys::L, TEXT("leave")}, {EKeys::SpaceBar, TEXT("uiAccept")},
		};
		return Table;
	}

	// The rows before the left stick's sprint toggle and those after it.
	const TArray<FPadActions>& GamepadActions()
	{
		// PollInput handles the sprint toggle at the right trigger's row, so that row has to be
		// present exactly once: without it the toggle would never run, and with two a click would
		// flip it twice.
		static const TArray<FPadActions> Table = {
			{EKeys::Gamepad_RightTrigger, {TEXT("fire")}},
			{EKeys::Gamepad_FaceButton_Bottom, {TEXT("jump"), TEXT("uiAccept")}},
			{EKeys::Gamepad_FaceButton_Right, {TEXT("crouch"), TEXT("uiBack")}},
			{EKeys::Gamepad_RightThumbstick, {TEXT("melee")}},
			{EKeys::Gamepad_RightShoulder, {TEXT("lethal")}},
			{EKeys::Gamepad_LeftShoulder, {TEXT("tactical")}},
			{EKeys::Gamepad_FaceButton_Top, {TEXT("swap"), TEXT("changeClass")}},
			{EKeys::Gamepad_DPad_Left, {TEXT("roll")}},
			{EKeys::Gamepad_DPad_Down, {TEXT("dive")}},
			{EKeys::Gamepad_DPad_Up, {TEXT("inspect")}},
			{EKeys::Gamepad_DPad_Right, {TEXT("streak")}},
			{EKeys::Gamepad_Special_Right, {TEXT("pause"), TEXT("restart")}},
			{EKeys::Gamepad_FaceButton_Left, {TEXT("leave"), TEXT("reload")}},
		};
		return Table;
	}

	// Serves only to tell whether the pad is in use, so it also lists keys without a row in the
	// action table, such as the left thumbstick.
	const TArray<FKey>& GamepadButtons()
	{
		static const TArray<FKey> Buttons = {EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_FaceButton_Left,
			EKeys::Gamepad_FaceButton_Top, EKeys::Gamepad_LeftShoulder, EKeys::Gamepad_RightShoulder, EKeys::Gamepad_LeftThumbstick,
			EKeys::Gamepad_RightThumbstick, EKeys::Gamepad_Special_Left, EKeys::Gamepad_Special_Right, EKeys::Gamepad_DPad_Up,
			EKeys::Gamepad_DPad_Down, EKeys::Gamepad_DPad_Left, EKeys::Gamepad_DPad_Right, EKeys::Gamepad_RightTrigger, EKeys::Gamepad_LeftTrigger};
		return Buttons;
	}

	// Stretches what lies outside the zone to start from 0 at its edge, which avoids a jump: 0.58
	// gives (0.58 - 0.16) * 1.19 = 0.5, and -1 stays -1.
	float ApplyDeadZone(float Value)
	{
		if (FMath::Abs(Value) < DeadZone)
		{
			return 0.0f;
		}
		return (Value - DeadZone * FMath::Sign(Value)) * DeadZoneRescale;
	}

	// Softens small deflections for fine aim: 0.5 becomes about 0.33, while 1 stays 1. The sign is
	// put back afterwards because a negative base has no real power at 1.6.
	float StickCurve(float Value) { return FMath::Pow(FMath::Abs(Value), StickExponent) * FMath::Sign(Value); }
}

void AQIRNSoldier::PollInput(float DeltaSeconds)
{
	// Cleared before the early return, so a soldier without a player controller or with input
	// switched off keeps no key from an earlier poll.
	MoveRight = MoveForward = LookYaw = LookPitch = 0.0f;
	bFireHeld = bAimHeld = bSprintHeld = bLethalHeld = bScoreboardHeld = false;
	PressedActions.Reset();

	const APlayerController* Controller = Cast<APlayerController>(GetController());
	if (!Controller || !bInputEnabled)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	const auto Down = [Controller](const FKey& Key) { return Controller->IsInputKeyDown(Key); };
	const auto Pressed = [Controller](const FKey& Key) { return Controller->WasInputKeyJustPressed(Key); };
	const float InvertSign = GQIRNInvertY ? -1.0f : 1.0f;

	float Right = (Down(EKeys::D) ? 1.0f : 0.0f) - (Down(EKeys::A) ? 1.0f : 0.0f);
	float Forward = (Down(EKeys::W) ? 1.0f : 0.0f) - (Down(EKeys::S) ? 1.0f : 0.0f);
	const float MouseX = Controller->PlayerInput ? Controller->PlayerInput->GetRawKeyValue(EKeys::MouseX) : 0.0f;
	const float MouseY = Controller->PlayerInput ? Controller->PlayerInput->GetRawKeyValue(EKeys::MouseY) : 0.0f;
	// Mouse values are distances already covered, so unlike the stick's they are not multiplied by
	// DeltaSeconds. At sensitivity 1, 100 counts give 0.22 radians.
	float TurnYaw = MouseX * MouseScale * GQIRNSensitivity;
	float TurnPitch = MouseY * -MouseScale * GQIRNSensitivity * InvertSign;
	bool bFire = Down(EKeys::LeftMouseButton);
	bool bAim = Down(EKeys::RightMouseButton);
	bool bSprint = Down(EKeys::LeftShift) || Down(EKeys::RightShift);
	bool bKeyboardUsed = Right != 0.0f || Forward != 0.0f || MouseX != 0.0f || MouseY != 0.0f || bFire || bAim;

	for (const FKeyAction& Row : KeyboardActions())
	{
		if (Pressed(Row.Key))
		{
			PressedActions.Add(Row.Action);
			bKeyboardUsed = true;
		}
	}
	// Keyboard and pad share LastSprintTapTime. Taps at 10.0 and 10.2 seconds are 0.2 apart, so
	// the second adds tacsprint; one at 10.6 would only start a new pair.
	const auto SprintTap = [this, Now]()
	{
		if (Now - LastSprintTapTime < DoubleTapSeconds)
		{
			PressedActions.Add(FName(TEXT("tacsprint")));
		}
		LastSprintTapTime = Now;
	};
	if (Pressed(EKeys::LeftShift))
	{
		SprintTap();
	}
	bool bLethal = Down(EKeys::Q);
	bool bScoreboard = Down(EKeys::Tab);

	const float LeftX = ApplyDeadZone(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX));
	const float LeftY = ApplyDeadZone(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftY));
	const float RightX = ApplyDeadZone(Controller->GetInputAnalogKeyState(EKeys::Gamepad_RightX));
	const float RightY = ApplyDeadZone(Controller->GetInputAnalogKeyState(EKeys::Gamepad_RightY));
	const bool bPadFire = Controller->GetInputAnalogKeyState(EKeys::Gamepad_RightTriggerAxis) > TriggerThreshold || Down(EKeys::Gamepad_RightTrigger);
	const bool bPadAim = Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftTriggerAxis) > TriggerThreshold || Down(EKeys::Gamepad_LeftTrigger);

	bool bPadUsed = LeftX != 0.0f || LeftY != 0.0f || RightX != 0.0f || RightY != 0.0f || bPadFire || bPadAim;
	for (const FKey& Button : GamepadButtons())
	{
		bPadUsed = bPadUsed || Down(Button);
	}
	// Keyboard and mouse win when both devices are active in one poll; with neither active the
	// last device stays.
	if (bKeyboardUsed)
	{
		bUsingGamepad = false;
	}
	else if (bPadUsed)
	{
		bUsingGamepad = true;
	}

	const bool bLeftStick = LeftX != 0.0f || LeftY != 0.0f;
	if (bLeftStick)
	{
		Right = LeftX;
		Forward = LeftY;
	}
	if (RightX != 0.0f || RightY != 0.0f)
	{
		// A stick pushed up lowers the view unless inverted, while the mouse moved up raises it.
		TurnYaw += StickCurve(RightX) * StickYawSpeed * DeltaSeconds * GQIRNSensitivity;
		TurnPitch += StickCurve(RightY) * StickPitchSpeed * DeltaSeconds * GQIRNSensitivity * InvertSign;
	}

	for (const FPadActions& Row : GamepadActions())
	{
		if (Pressed(Row.Key))
		{
			for (const FName& Action : Row.Actions)
			{
				PressedActions.Add(Action);
			}
		}
		// Does not depend on the trigger being pressed; the row only marks the place in the order.
		// The toggle lasts until the stick comes to rest, so a click with the stick centred is
		// undone at once.
		if (Row.Key == EKeys::Gamepad_RightTrigger)
		{
			if (Pressed(EKeys::Gamepad_LeftThumbstick))
			{
				bStickSprint = !bStickSprint;
			}
			if (bStickSprint)
			{
				if (bLeftStick)
				{
					bSprint = true;
				}
				else
				{
					bStickSprint = false;
				}
			}
		}
	}
	if (Pressed(EKeys::Gamepad_LeftThumbstick))
	{
		SprintTap();
	}
	bLethal = bLethal || Down(EKeys::Gamepad_RightShoulder);
	bScoreboard = bScoreboard || Down(EKeys::Gamepad_Special_Left);

	const float LengthSquared = Right * Right + Forward * Forward;
	// Keeps diagonals from being faster: W and D give (1, 1), length 1.41, and become (0.71,
	// 0.71). Shorter vectors stay, so a half-pushed stick still means a slower walk.
	if (LengthSquared > 1.0f)
	{
		const float Length = FMath::Sqrt(LengthSquared);
		Right /= Length;
		Forward /= Length;
	}

	bFireHeld = bFire || bPadFire;
	bAimHeld = bAim || bPadAim;
	bSprintHeld = bSprint;
	bLethalHeld = bLethal;
	bScoreboardHeld = bScoreboard;
	MoveRight = Right;
	MoveForward = Forward;
	LookYaw = TurnYaw;
	LookPitch = TurnPitch;
}
