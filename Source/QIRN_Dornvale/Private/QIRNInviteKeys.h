#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UQIRNOnline;

// Answers the newest game invite from any screen: F1 or D-pad up accepts, F2 or D-pad down
// declines; the D-pad passes on while the menu built in code is on screen in the current world.
// Handles first key-downs only; every other event passes on.
class FQIRNInviteKeys : public IInputProcessor
{
public:
	explicit FQIRNInviteKeys(UQIRNOnline* InOnline) : Online(InOnline) {}

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	const TCHAR* GetDebugName() const override;

private:
	TWeakObjectPtr<UQIRNOnline> Online;
};
