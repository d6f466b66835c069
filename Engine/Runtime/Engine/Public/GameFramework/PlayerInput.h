#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

// A player controller's key states. Events arrive between frames (PressKey, ReleaseKey, SetAxis,
// AddMouseDelta: what the platform's devices deliver) and take effect when the controller
// processes them at the start of its tick: a key pressed then counts as just pressed for that
// whole frame, also when it was released again before it (the mouse wheel); it stays down until
// released; axes keep their last value; mouse deltas are this frame's sum.
UCLASS()
class UPlayerInput : public UObject
{
	GENERATED_BODY()

public:
	UPlayerInput(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void PressKey(const FKey& Key);
	void ReleaseKey(const FKey& Key);
	// An analog key's value (sticks -1..1, triggers 0..1).
	void SetAxis(const FKey& Key, float Value);
	// Mouse movement: X to the right, Y upward.
	void AddMouseDelta(float DeltaX, float DeltaY);

	// Applies the events that arrived since the last frame.
	void ProcessInputStack(float DeltaTime);

	bool IsPressed(const FKey& Key) const { return Down.Contains(Key); }
	bool WasJustPressed(const FKey& Key) const { return JustPressed.Contains(Key); }
	// An axis's value; for MouseX and MouseY this frame's movement; 1 or 0 for a button.
	float GetRawKeyValue(const FKey& Key) const;

private:
	struct FEvent
	{
		FKey Key;
		bool bPressed = false;
	};
	TArray<FEvent> Pending;
	TSet<FKey> Down;
	TSet<FKey> JustPressed;
	TMap<FKey, float> Axes;
	float PendingMouseX = 0.0f;
	float PendingMouseY = 0.0f;
	float MouseX = 0.0f;
	float MouseY = 0.0f;
};
