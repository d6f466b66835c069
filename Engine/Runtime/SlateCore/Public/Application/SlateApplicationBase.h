#pragma once

#include "CoreMinimal.h"
#include "Sound/ISlateSoundDevice.h"
#include "Types/SlateEnums.h"

class SWidget;

// What widgets ask of the UI application: each user's focus and the sound device.
class FSlateApplicationBase
{
public:
	static constexpr int32 MaxUsers = 8;

	static FSlateApplicationBase& Get();

	TSharedPtr<SWidget> GetUserFocusedWidget(int32 UserIndex) const;
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return GetUserFocusedWidget(0); }
	// Moves the user's focus: the old widget hears OnFocusLost, the new one OnFocusReceived.
	// Widgets that take no keyboard focus are refused (false).
	bool SetUserFocus(int32 UserIndex, const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly);
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& Widget, EFocusCause Cause = EFocusCause::SetDirectly) { return SetUserFocus(0, Widget, Cause); }
	void ClearUserFocus(int32 UserIndex, EFocusCause Cause = EFocusCause::Cleared) { SetUserFocus(UserIndex, nullptr, Cause); }
	void ClearKeyboardFocus(EFocusCause Cause = EFocusCause::Cleared) { ClearUserFocus(0, Cause); }
	// Every user's focus goes back to the game (no widget).
	void SetAllUserFocusToGameViewport();
	// The users whose focus is on the widget.
	bool HasUserFocus(const SWidget* Widget, int32 UserIndex) const;
	bool HasAnyUserFocus(const SWidget* Widget) const;

	void InitializeSound(const TSharedPtr<ISlateSoundDevice>& InSoundDevice) { SoundDevice = InSoundDevice; }
	void PlaySound(const FSlateSound& Sound, int32 UserIndex = 0) const;

protected:
	FSlateApplicationBase();
	virtual ~FSlateApplicationBase();

	TWeakPtr<SWidget> UserFocus[MaxUsers];
	TSharedPtr<ISlateSoundDevice> SoundDevice;
};
