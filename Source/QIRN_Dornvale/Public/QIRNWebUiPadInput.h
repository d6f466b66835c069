#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UQIRNWebUi;

// The web page's gamepad: at the front of the input pre-processors, and while the page is shown
// every gamepad key and axis goes to the page only, as pad buttons; Escape becomes "esc".
class FQIRNWebUiPadInput : public IInputProcessor
{
public:
	explicit FQIRNWebUiPadInput(UQIRNWebUi* InOwner) : Owner(InOwner) {}
	virtual ~FQIRNWebUiPadInput() override = default;

	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
	virtual bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	virtual bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	virtual bool HandleAnalogInputEvent(FSlateApplication& SlateApp, const FAnalogInputEvent& InAnalogInputEvent) override;
	virtual const TCHAR* GetDebugName() const override { return TEXT("QIRNWebUiPadInput"); }

	TWeakObjectPtr<UQIRNWebUi> Owner;
	// The direction each axis of the left stick holds, or empty.
	FString StickX;
	FString StickY;

private:
	// The host while its page is shown, else null.
	UQIRNWebUi* ShownHost() const;
};
