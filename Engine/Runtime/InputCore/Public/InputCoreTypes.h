#pragma once

#include "CoreMinimal.h"

// How a key event reached the game.
enum EInputEvent : int
{
	IE_Pressed = 0,
	IE_Released = 1,
	IE_Repeat = 2,
	IE_DoubleClick = 3,
	IE_Axis = 4,
};

// A keyboard key, mouse button or axis, or gamepad button or axis, by name. Only names of the key
// table are valid keys.
struct FKey
{
	FKey() = default;
	explicit FKey(const FName InName) : KeyName(InName) {}
	explicit FKey(const TCHAR* InName) : KeyName(FName(InName)) {}

	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	bool IsValid() const;
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	bool IsTouch() const;
	bool IsAxis1D() const;
	bool IsAxis2D() const;
	bool IsAxis3D() const;
	bool IsModifierKey() const;
	// The name shown to players: the long form ("Right Mouse Button"), or with false the short form
	// where the key has one ("RMB"). An invalid key shows its name.
	FText GetDisplayName(bool bLongDisplayName = true) const;

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

// The key table. Mouse Y is positive when the mouse moves up, the sticks' Y when they are pushed
// up; every X is positive to the right.
struct EKeys
{
	static const FKey A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z;
	static const FKey Zero, One, Two, Three, Four, Five, Six, Seven, Eight, Nine;
	static const FKey F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12;
	static const FKey SpaceBar, Tab, Escape, Enter, BackSpace, Delete, Insert, Home, End, PageUp, PageDown;
	static const FKey CapsLock, Pause, Tilde, Hyphen, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Apostrophe, Comma, Period, Slash;
	static const FKey Up, Down, Left, Right;
	static const FKey LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand;
	static const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton, ThumbMouseButton, ThumbMouseButton2;
	static const FKey MouseScrollUp, MouseScrollDown, MouseWheelAxis, MouseX, MouseY, Mouse2D;
	static const FKey Gamepad_Left2D, Gamepad_LeftX, Gamepad_LeftY, Gamepad_Right2D, Gamepad_RightX, Gamepad_RightY;
	static const FKey Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis, Gamepad_LeftTrigger, Gamepad_RightTrigger;
	static const FKey Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top;
	static const FKey Gamepad_LeftShoulder, Gamepad_RightShoulder, Gamepad_LeftThumbstick, Gamepad_RightThumbstick;
	static const FKey Gamepad_Special_Left, Gamepad_Special_Right;
	static const FKey Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Left, Gamepad_DPad_Right;
	static const FKey Gamepad_LeftStick_Up, Gamepad_LeftStick_Down, Gamepad_LeftStick_Left, Gamepad_LeftStick_Right;
	static const FKey Gamepad_RightStick_Up, Gamepad_RightStick_Down, Gamepad_RightStick_Left, Gamepad_RightStick_Right;
	static const FKey Touch1, Touch2;
	static const FKey Invalid;

	// Every key of the table, in table order.
	static void GetAllKeys(TArray<FKey>& OutKeys);
};
