#pragma once

#include "CoreMinimal.h"

// A mouse event: the cursor's position in screen (window) pixels and, for presses, the button.
class FPointerEvent
{
public:
	FPointerEvent() = default;
	FPointerEvent(const FVector2D& InScreenSpacePosition, FName InEffectingButton = NAME_None)
		: ScreenSpacePosition(InScreenSpacePosition), EffectingButton(InEffectingButton) {}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	FName GetEffectingButton() const { return EffectingButton; }

private:
	FVector2D ScreenSpacePosition;
	FName EffectingButton;
};
