#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"

// Watches the input path and remembers whether the last significant input came from a gamepad.
// It never consumes an event.
class FQIRNInputWatcher : public IInputProcessor
{
public:
	~FQIRNInputWatcher() override = default;

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	const TCHAR* GetDebugName() const override;

	bool bUsingGamepad = false;
};
