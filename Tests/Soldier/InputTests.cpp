// The soldier's input polling: keys and buttons to actions, held flags, sticks, mouse look and
// which device was used last.

#include "SoldierTestSupport.h"

#include <set>
#include <string>

namespace
{
// Feeds simulated key, axis and mouse events to one soldier and checks what it makes of them. A
// test queues events on Input, steps a frame with Run or Tap, then reads the soldier's fields,
// which hold the result of the latest frame. Table rows share one soldier, so keys, axes, clock
// and last device carry over from row to row unless the loop resets them. ControllerKeys at the
// end checks the layer beneath, the controller's own key states, on which the soldier's tests
// rest.
class SoldierInput : public FSoldierTest
{
protected:
	// The pressed actions among Expected, and a mark for each other one (names ignore case, and
	// keep the first spelling the process met).
	std::set<std::string> Actions(const std::set<std::string>& Expected) const
	{
		std::set<std::string> Names;
		for (const std::string& Name : Expected)
		{
			// Asks with the test's spelling and returns that spelling. Names read out of
			// PressedActions could come back as "Fire" for "fire" and fail the case-sensitive
			// comparison of std::string.
			if (Soldier->PressedActions.Contains(FName(*FromUtf8(Name))))
			{
				Names.insert(Name);
			}
		}
		// Pads the set to the number of pressed actions, so an unexpected one fails the comparison
		// too. With "fire" expected and fire and jump pressed, Names has 1 entry and
		// PressedActions 2, so "(other) 1" is added. A missing action is simply absent.
		for (int32 Extra = static_cast<int32>(Names.size()); Extra < Soldier->PressedActions.Num(); ++Extra)
		{
			Names.insert("(other) " + std::to_string(Extra));
		}
		return Names;
	}
};

TEST_F(SoldierInput, EveryKeyAndButtonGivesItsActions)
{
	// One key may give several actions in the same frame, and the row must list them all. The last
	// row expects none: a single click of the left stick is no action by itself.
	const struct
	{
		FKey Key;
		std::set<std::string> Actions;
	} Cases[] = {
		{EKeys::LeftMouseButton, {"fire"}}, {EKeys::R, {"reload", "restart"}}, {EKeys::MouseScrollUp, {"swap"}},
		{EKeys::MouseScrollDown, {"swap"}}, {EKeys::One, {"weapon1"}}, {EKeys::Two, {"weapon2"}}, {EKeys::LeftShift, {"sprint"}},
		{EKeys::SpaceBar, {"jump", "uiAccept"}}, {EKeys::C, {"crouch"}}, {EKeys::LeftControl, {"crouch"}}, {EKeys::V, {"melee"}},
		{EKeys::MiddleMouseButton, {"melee"}}, {EKeys::Q, {"lethal"}}, {EKeys::E, {"tactical"}}, {EKeys::Four, {"streak1"}},
		{EKeys::Five, {"streak2"}}, {EKeys::Six, {"streak3"}}, {EKeys::LeftAlt, {"roll"}}, {EKeys::RightAlt, {"roll"}},
		{EKeys::X, {"dive"}}, {EKeys::I, {"inspect"}}, {EKeys::B, {"changeClass"}}, {EKeys::Escape, {"pause"}},
		{EKeys::Enter, {"restart", "uiAccept"}}, {EKeys::L, {"leave"}},
		{EKeys::Gamepad_RightTrigger, {"fire"}}, {EKeys::Gamepad_FaceButton_Bottom, {"jump", "uiAccept"}},
		{EKeys::Gamepad_FaceButton_Right, {"crouch", "uiBack"}}, {EKeys::Gamepad_RightThumbstick, {"melee"}},
		{EKeys::Gamepad_RightShoulder, {"lethal"}}, {EKeys::Gamepad_LeftShoulder, {"tactical"}},
		{EKeys::Gamepad_FaceButton_Top, {"swap", "changeClass"}}, {EKeys::Gamepad_DPad_Left, {"roll"}},
		{EKeys::Gamepad_DPad_Down, {"dive"}}, {EKeys::Gamepad_DPad_Up, {"inspect"}}, {EKeys::Gamepad_DPad_Right, {"streak"}},
		{EKeys::Gamepad_Special_Right, {"pause", "restart"}}, {EKeys::Gamepad_FaceButton_Left, {"leave", "reload"}},
		{EKeys::Gamepad_LeftThumbstick, {}},
	};
	for (const auto& Case : Cases)
	{
		// Moves each row past the double-tap time of about 0.3 s, so that sprint keys of different
		// rows cannot pair up and add "tacsprint".
		Clock.Advance(1.0);
		Tap(Case.Key);
		EXPECT_EQ(Actions(Case.Actions), Case.Actions) << Utf8(Case.Key.GetFName().ToString());
		// Tap leaves the actions of its press readable; one more frame without a new press must
		// empty them.
		Run();
		EXPECT_TRUE(Soldier->PressedActions.IsEmpty()) << "a press counts in one frame only: " << Utf8(Case.Key.GetFName().ToString());
	}
}

TEST_F(SoldierInput, HeldKeysAndButtonsGiveTheHeldFlags)
{
	const struct
	{
		FKey Key;
		// A pointer to member lets one loop read a different flag for each row.
		bool AQIRNSoldier::*Flag;
	} Cases[] = {
		{EKeys::LeftMouseButton, &AQIRNSoldier::bFireHeld}, {EKeys::Gamepad_RightTrigger, &AQIRNSoldier::bFireHeld},
		{EKeys::RightMouseButton, &AQIRNSoldier::bAimHeld}, {EKeys::Gamepad_LeftTrigger, &AQIRNSoldier::bAimHeld},
		{EKeys::LeftShift, &AQIRNSoldier::bSprintHeld}, {EKeys::RightShift, &AQIRNSoldier::bSprintHeld},
		{EKeys::Q, &AQIRNSoldier::bLethalHeld}, {EKeys::Gamepad_RightShoulder, &AQIRNSoldier::bLethalHeld},
		{EKeys::Tab, &AQIRNSoldier::bScoreboardHeld}, {EKeys::Gamepad_Special_Left, &AQIRNSoldier::bScoreboardHeld},
	};
	for (const auto& Case : Cases)
	{
		Clock.Advance(1.0);
		Input->PressKey(Case.Key);
		// The second frame matters: a flag set only in the frame of the press would already be
		// false again.
		Run(2);
		EXPECT_TRUE(Soldier->*Case.Flag) << "held: " << Utf8(Case.Key.GetFName().ToString());
		Input->ReleaseKey(Case.Key);
		Run();
		EXPECT_FALSE(Soldier->*Case.Flag) << "released: " << Utf8(Case.Key.GetFName().ToString());
	}
}

TEST_F(SoldierInput, TriggersCountAboveTheirThreshold)
{
	// The threshold itself does not count: 0.4 is not held, 0.41 is. The row below it must come
	// first, because bUsingGamepad keeps its value when nothing is used and would still be true
	// after a held row.
	const struct
	{
		float Value;
		bool bHeld;
	} Cases[] = {{0.4f, false}, {0.41f, true}, {1.0f, true}};
	for (const auto& Case : Cases)
	{
		Input->SetAxis(EKeys::Gamepad_RightTriggerAxis, Case.Value);
		Input->SetAxis(EKeys::Gamepad_LeftTriggerAxis, Case.Value);
		Run();
		EXPECT_EQ(Soldier->bFireHeld, Case.bHeld) << Case.Value;
		EXPECT_EQ(Soldier->bAimHeld, Case.bHeld) << Case.Value;
		EXPECT_EQ(Soldier->bUsingGamepad, Case.bHeld) << Case.Value;
	}
}

TEST_F(SoldierInput, KeysMoveAndTheLeftStickReplacesThemOutsideTheDeadZone)
{
	const struct
	{
		const char* Name;
		// Only a view of the keys; the array behind it lives as long as Cases.
		std::initializer_list<FKey> Keys;
		float StickX;
		float StickY;
		float Right;
		float Forward;
	} Cases[] = {
		{"W", {EKeys::W}, 0.0f, 0.0f, 0.0f, 1.0f},
		{"S and D", {EKeys::S, EKeys::D}, 0.0f, 0.0f, 0.70710678f, -0.70710678f},
		{"W and D at most length 1", {EKeys::W, EKeys::D}, 0.0f, 0.0f, 0.70710678f, 0.70710678f},
		{"A and D cancel", {EKeys::A, EKeys::D}, 0.0f, 0.0f, 0.0f, 0.0f},
		{"a stick inside the dead zone leaves the keys", {EKeys::W}, 0.1f, 0.1f, 0.0f, 1.0f},
		{"a stick outside it replaces them", {EKeys::W}, 0.0f, 0.5f, 0.0f, 0.40476191f},
		{"0.58 is used as 0.5", {EKeys::A}, 0.58f, 0.0f, 0.5f, 0.0f},
		{"full stick", {}, -1.0f, 0.0f, -1.0f, 0.0f},
		{"a stick off centre in both is scaled to length 1", {}, 1.0f, 1.0f, 0.70710678f, 0.70710678f},
	};
	// The expected stick values fit (|v| - 0.16) / 0.84 with the sign kept: 0.5 gives 0.34 / 0.84
	// = 0.4048, and 0.58 gives 0.42 / 0.84 = 0.5. Replacing means not adding: with A held and the
	// stick at 0.58 the result is 0.5, not -0.5. A sum longer than 1 is scaled down, so S and D
	// give 1 / sqrt(2) each.
	for (const auto& Case : Cases)
	{
		for (const FKey& Key : Case.Keys)
		{
			Input->PressKey(Key);
		}
		// Both axes are written in each row, zeros included, because an axis keeps its last value
		// and would leak into the next row.
		Input->SetAxis(EKeys::Gamepad_LeftX, Case.StickX);
		Input->SetAxis(EKeys::Gamepad_LeftY, Case.StickY);
		Run();
		EXPECT_NEAR(Soldier->MoveRight, Case.Right, 1e-5f) << Case.Name;
		EXPECT_NEAR(Soldier->MoveForward, Case.Forward, 1e-5f) << Case.Name;
		// No frame runs after these releases; they are handled with the next row's presses. A key
		// used in both rows is released first and pressed last, so it ends up down.
		for (const FKey& Key : Case.Keys)
		{
			Input->ReleaseKey(Key);
		}
	}
}

TEST_F(SoldierInput, MouseAndRightStickLookWithSensitivityAndInvert)
{
	// Mouse: 0.0022 rad per count; the stick: |v|^1.6 x 3.2 (yaw) or 2.4 (pitch) rad/s. The right
	// stick pushed up lowers the view where the mouse moved up raises it.
	const struct
	{
		const char* Name;
		float MouseX;
		float MouseY;
		float StickX;
		float StickY;
		float Sensitivity;
		bool bInvert;
		float Yaw;
		float Pitch;
	} Cases[] = {
		{"mouse right and up", 10.0f, 5.0f, 0.0f, 0.0f, 1.0f, false, 0.022f, -0.011f},
		{"twice as sensitive", 10.0f, 5.0f, 0.0f, 0.0f, 2.0f, false, 0.044f, -0.022f},
		{"mouse inverted", 0.0f, 5.0f, 0.0f, 0.0f, 1.0f, true, 0.0f, 0.011f},
		{"stick full right and up", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, false, 0.1f, 0.075f},
		{"stick inverted", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, true, 0.0f, -0.075f},
		{"stick inside the dead zone", 0.0f, 0.0f, 0.15f, -0.15f, 1.0f, false, 0.0f, 0.0f},
	};
	// Stick rates are multiplied by the frame time of 1/32 s: 3.2 / 32 = 0.1 yaw and 2.4 / 32 =
	// 0.075 pitch at full deflection. The mouse has no time factor: 10 counts x 0.0022 = 0.022,
	// doubled at sensitivity 2. Inverting changes the sign of the pitch alone.
	for (const auto& Case : Cases)
	{
		// Globals, not fields of the soldier, so each row sets both before its frame runs.
		GQIRNSensitivity = Case.Sensitivity;
		GQIRNInvertY = Case.bInvert;
		Input->AddMouseDelta(Case.MouseX, Case.MouseY);
		Input->SetAxis(EKeys::Gamepad_RightX, Case.StickX);
		Input->SetAxis(EKeys::Gamepad_RightY, Case.StickY);
		Run();
		EXPECT_NEAR(Soldier->LookYaw, Case.Yaw, 1e-6f) << Case.Name;
		EXPECT_NEAR(Soldier->LookPitch, Case.Pitch, 1e-6f) << Case.Name;
	}
	Input->SetAxis(EKeys::Gamepad_RightX, 0.0f);
	Input->SetAxis(EKeys::Gamepad_RightY, 0.0f);
	Run();
	EXPECT_EQ(Soldier->LookYaw, 0.0f) << "mouse movement counts in its frame only";
}

TEST_F(SoldierInput, TheKeyboardBeatsTheGamepadAndNeitherKeepsTheLastDevice)
{
	Input->PressKey(EKeys::Gamepad_FaceButton_Bottom);
	Run();
	EXPECT_TRUE(Soldier->bUsingGamepad);
	// Both devices are active in this frame, the button still being down, and the mouse decides.
	Input->AddMouseDelta(3.0f, 0.0f);
	Run();
	EXPECT_FALSE(Soldier->bUsingGamepad) << "the mouse moved while a gamepad button is held";
	Input->ReleaseKey(EKeys::Gamepad_FaceButton_Bottom);
	Run();
	EXPECT_FALSE(Soldier->bUsingGamepad) << "nothing used keeps the last device";
	Input->SetAxis(EKeys::Gamepad_LeftY, 0.5f);
	Run();
	EXPECT_TRUE(Soldier->bUsingGamepad);
	// Centring the stick is not a use of the keyboard, so the flag stays true. Together with the
	// release above, both values are shown to last through idle frames.
	Input->SetAxis(EKeys::Gamepad_LeftY, 0.0f);
	Run();
	EXPECT_TRUE(Soldier->bUsingGamepad);
}

TEST_F(SoldierInput, DoubleTappedShiftOrStickClickStartsTheTacticalSprint)
{
	// The limit lies between 0.29 and 0.31 s. Shift and the stick click pair with each other as
	// well as with themselves, as the third row shows.
	const struct
	{
		const char* Name;
		FKey First;
		FKey Second;
		double Apart;
		bool bTac;
	} Cases[] = {
		{"shift twice 0.29 s apart", EKeys::LeftShift, EKeys::LeftShift, 0.29, true},
		{"shift twice 0.31 s apart", EKeys::LeftShift, EKeys::LeftShift, 0.31, false},
		{"shift then stick click", EKeys::LeftShift, EKeys::Gamepad_LeftThumbstick, 0.2, true},
		{"stick clicked twice", EKeys::Gamepad_LeftThumbstick, EKeys::Gamepad_LeftThumbstick, 0.2, true},
	};
	for (const auto& Case : Cases)
	{
		// Without this gap the second tap of the row before could pair with the first tap of this
		// one.
		Clock.Advance(5.0);
		Tap(Case.First);
		EXPECT_FALSE(Soldier->PressedActions.Contains(FName(TEXT("tacsprint")))) << Case.Name;
		Run();
		Clock.Advance(Case.Apart);
		Tap(Case.Second);
		EXPECT_EQ(Soldier->PressedActions.Contains(FName(TEXT("tacsprint"))), Case.bTac) << Case.Name;
		Run();
	}
}

TEST_F(SoldierInput, TheStickClickSprintsUntilTheStickIsCentred)
{
	// The stick has to be off centre before the click, since a centred stick clears bStickSprint.
	// Tap lets go of the button, so what keeps the sprint on afterwards is the flag, not the
	// click.
	Input->SetAxis(EKeys::Gamepad_LeftY, 1.0f);
	Tap(EKeys::Gamepad_LeftThumbstick);
	EXPECT_TRUE(Soldier->bStickSprint);
	EXPECT_TRUE(Soldier->bSprintHeld);
	Run(3);
	EXPECT_TRUE(Soldier->bSprintHeld) << "held off centre";
	Input->SetAxis(EKeys::Gamepad_LeftY, 0.0f);
	Run();
	EXPECT_FALSE(Soldier->bSprintHeld);
	EXPECT_FALSE(Soldier->bStickSprint) << "centred turns it off";
	// Pushing the stick out again does not bring the sprint back; that takes a new click.
	Input->SetAxis(EKeys::Gamepad_LeftY, 1.0f);
	Run();
	EXPECT_FALSE(Soldier->bSprintHeld);
}

TEST_F(SoldierInput, NothingIsPolledWithInputDisabledOrWithoutAController)
{
	Soldier->bInputEnabled = false;
	Input->PressKey(EKeys::W);
	Input->PressKey(EKeys::LeftMouseButton);
	Input->AddMouseDelta(10.0f, 0.0f);
	Run();
	EXPECT_EQ(Soldier->MoveForward, 0.0f);
	EXPECT_FALSE(Soldier->bFireHeld);
	EXPECT_EQ(Soldier->LookYaw, 0.0f);
	EXPECT_TRUE(Soldier->PressedActions.IsEmpty());

	// W and the mouse button are still down from above. The controller is removed before the next
	// frame, so no frame polls with both input enabled and a controller, and its absence alone
	// keeps the values at zero.
	Soldier->bInputEnabled = true;
	Controller->UnPossess();
	Run();
	EXPECT_EQ(Soldier->MoveForward, 0.0f);
	EXPECT_FALSE(Soldier->bFireHeld);
}

// Reads the controller and Input directly, without the soldier's mapping in between.
class ControllerKeys : public FSoldierTest
{
};

TEST_F(ControllerKeys, PressesCountForOneFrameAndStatesUntilTheyChange)
{
	Input->PressKey(EKeys::W);
	// The wheel has no held state: its release arrives in the same frame. The press must still be
	// reported although the key is already up, or a scroll would be lost.
	Input->PressKey(EKeys::MouseScrollUp);
	Input->ReleaseKey(EKeys::MouseScrollUp);
	Input->SetAxis(EKeys::Gamepad_LeftX, 0.5f);
	Input->AddMouseDelta(4.0f, -2.0f);
	// Deltas queued before one frame add up: 4 + 1 = 5 in X and -2 + 0 = -2 in Y.
	Input->AddMouseDelta(1.0f, 0.0f);
	Run();
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::W));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W));
	EXPECT_TRUE(Controller->WasInputKeyJustPressed(EKeys::MouseScrollUp)) << "the wheel's press and release in one frame";
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::MouseScrollUp));
	EXPECT_EQ(Input->GetRawKeyValue(EKeys::MouseX), 5.0f);
	EXPECT_EQ(Input->GetRawKeyValue(EKeys::MouseY), -2.0f);
	EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), 0.5f);
	Run();
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::W));
	EXPECT_TRUE(Controller->IsInputKeyDown(EKeys::W)) << "down until released";
	EXPECT_EQ(Input->GetRawKeyValue(EKeys::MouseX), 0.0f) << "mouse movement is per frame";
	EXPECT_EQ(Controller->GetInputAnalogKeyState(EKeys::Gamepad_LeftX), 0.5f) << "axes keep their value";
	// A second press without a release in between, as a repeating key sends it.
	Input->PressKey(EKeys::W);
	Run();
	EXPECT_FALSE(Controller->WasInputKeyJustPressed(EKeys::W)) << "a held key is not pressed again";
	Input->ReleaseKey(EKeys::W);
	Run();
	EXPECT_FALSE(Controller->IsInputKeyDown(EKeys::W));
}
}
