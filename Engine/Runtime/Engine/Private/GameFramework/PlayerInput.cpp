/*
 * Collects key and mouse events between frames and turns them into the state that queries read.
 * ProcessInputStack replays the queued events in order and publishes the summed mouse movement, so
 * that state holds still until the next call. Axis values bypass the queue and last until set
 * again.
 */
#include "GameFramework/PlayerInput.h"

UPlayerInput::UPlayerInput(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UPlayerInput::PressKey(const FKey& Key) { Pending.Add(FEvent{Key, true}); }

void UPlayerInput::ReleaseKey(const FKey& Key) { Pending.Add(FEvent{Key, false}); }

void UPlayerInput::SetAxis(const FKey& Key, float Value) { Axes.Add(Key, Value); }

void UPlayerInput::AddMouseDelta(float DeltaX, float DeltaY)
{
	PendingMouseX += DeltaX;
	PendingMouseY += DeltaY;
}

void UPlayerInput::ProcessInputStack(float DeltaTime)
{
	// A press counts as just pressed for one call only.
	JustPressed.Reset();
	for (const FEvent& Event : Pending)
	{
		if (!Event.bPressed)
		{
			// A press and release in the same frame leave the key up but still in JustPressed, so
			// a quick tap is not lost.
			Down.Remove(Event.Key);
		}
		else if (!Down.Contains(Event.Key))
		{
			Down.Add(Event.Key);
			JustPressed.Add(Event.Key);
		}
	}
	Pending.Reset();
	MouseX = PendingMouseX;
	MouseY = PendingMouseY;
	PendingMouseX = 0.0f;
	PendingMouseY = 0.0f;
}

float UPlayerInput::GetRawKeyValue(const FKey& Key) const
{
	if (Key == EKeys::MouseX)
	{
		return MouseX;
	}
	if (Key == EKeys::MouseY)
	{
		return MouseY;
	}
	if (const float* Value = Axes.Find(Key))
	{
		return *Value;
	}
	// Keys without an axis value read as 1 when down and 0 when up.
	return IsPressed(Key) ? 1.0f : 0.0f;
}
