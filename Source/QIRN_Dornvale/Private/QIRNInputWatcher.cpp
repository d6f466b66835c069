#include "QIRNInputWatcher.h"

namespace
{
	// A stick or trigger pushed further than this counts as gamepad use.
	constexpr float AnalogThreshold = 0.35f;
	// A mouse move of more than 4 pixels in one event counts as mouse use.
	constexpr double MouseMoveSquaredThreshold = 16.0;
}

void FQIRNInputWatcher::Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor)
{
}

bool FQIRNInputWatcher::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	bUsingGamepad = InKeyEvent.GetKey().IsGamepadKey();
	return false;
}

bool FQIRNInputWatcher::HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent)
{
	if (InAnalogInputEvent.GetKey().IsGamepadKey() && FMath::Abs(InAnalogInputEvent.GetAnalogValue()) > AnalogThreshold)
	{
		bUsingGamepad = true;
	}
	return false;
}

bool FQIRNInputWatcher::HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetCursorDelta().SizeSquared() > MouseMoveSquaredThreshold)
	{
		bUsingGamepad = false;
	}
	return false;
}

bool FQIRNInputWatcher::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	bUsingGamepad = false;
	return false;
}

const TCHAR* FQIRNInputWatcher::GetDebugName() const
{
	return TEXT("QIRNInputWatcher");
}
