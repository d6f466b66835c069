#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

// What every input event carries: the user (controller) it came from and whether it repeats a
// held key.
class FInputEvent
{
public:
	FInputEvent() = default;
	FInputEvent(uint32 InUserIndex, bool bInIsRepeat) : UserIndex(InUserIndex), bIsRepeat(bInIsRepeat) {}
	virtual ~FInputEvent() = default;

	uint32 GetUserIndex() const { return UserIndex; }
	bool IsRepeat() const { return bIsRepeat; }

private:
	uint32 UserIndex = 0;
	bool bIsRepeat = false;
};

// A key or gamepad button going down or up.
class FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	explicit FKeyEvent(const FKey& InKey, uint32 InUserIndex = 0, bool bInIsRepeat = false)
		: FInputEvent(InUserIndex, bInIsRepeat), Key(InKey) {}

	const FKey& GetKey() const { return Key; }

private:
	FKey Key;
};

// An analog key's new value: a stick axis (-1..1) or a trigger axis (0..1).
class FAnalogInputEvent : public FKeyEvent
{
public:
	FAnalogInputEvent() = default;
	FAnalogInputEvent(const FKey& InKey, float InAnalogValue, uint32 InUserIndex = 0)
		: FKeyEvent(InKey, InUserIndex, false), AnalogValue(InAnalogValue) {}

	float GetAnalogValue() const { return AnalogValue; }

private:
	float AnalogValue = 0.0f;
};

// A mouse event: the cursor's position in screen (window) pixels, where it was before, and for
// presses the button, for the wheel its delta (positive: up).
class FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FKey& InEffectingButton = FKey())
		: ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InScreenSpacePosition), EffectingButton(InEffectingButton) {}
	FPointerEvent(const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition, const FKey& InEffectingButton, float InWheelDelta = 0.0f, uint32 InUserIndex = 0)
		: FInputEvent(InUserIndex, false), ScreenSpacePosition(InScreenSpacePosition), LastScreenSpacePosition(InLastScreenSpacePosition),
		  EffectingButton(InEffectingButton), WheelDelta(InWheelDelta) {}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	FVector2D GetCursorDelta() const { return ScreenSpacePosition - LastScreenSpacePosition; }
	const FKey& GetEffectingButton() const { return EffectingButton; }
	float GetWheelDelta() const { return WheelDelta; }

private:
	FVector2D ScreenSpacePosition;
	FVector2D LastScreenSpacePosition;
	FKey EffectingButton;
	float WheelDelta = 0.0f;
};
