#pragma once

#include "CoreMinimal.h"

// A keyboard key, mouse button or axis, or gamepad button or axis, by name.
struct FKey
{
	FKey() = default;
	explicit FKey(const FName InName) : KeyName(InName) {}

	FName GetFName() const { return KeyName; }
	bool IsValid() const { return !KeyName.IsNone(); }

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

// The keys the game reads. Mouse Y is positive when the mouse moves up, the sticks' Y when they are
// pushed up; every X is positive to the right.
struct EKeys
{
	static const FKey A, B, C, D, E, I, L, Q, R, S, V, W, X;
	static const FKey One, Two, Four, Five, Six;
	static const FKey SpaceBar, Tab, Escape, Enter;
	static const FKey LeftShift, RightShift, LeftControl, LeftAlt, RightAlt;
	static const FKey LeftMouseButton, RightMouseButton, MiddleMouseButton, MouseScrollUp, MouseScrollDown, MouseX, MouseY;
	static const FKey Gamepad_LeftX, Gamepad_LeftY, Gamepad_RightX, Gamepad_RightY;
	static const FKey Gamepad_LeftTriggerAxis, Gamepad_RightTriggerAxis, Gamepad_LeftTrigger, Gamepad_RightTrigger;
	static const FKey Gamepad_FaceButton_Bottom, Gamepad_FaceButton_Right, Gamepad_FaceButton_Left, Gamepad_FaceButton_Top;
	static const FKey Gamepad_LeftShoulder, Gamepad_RightShoulder, Gamepad_LeftThumbstick, Gamepad_RightThumbstick;
	static const FKey Gamepad_Special_Left, Gamepad_Special_Right;
	static const FKey Gamepad_DPad_Up, Gamepad_DPad_Down, Gamepad_DPad_Left, Gamepad_DPad_Right;
};
