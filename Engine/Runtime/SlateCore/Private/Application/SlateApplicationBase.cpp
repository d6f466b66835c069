/*
 * Tracks the current application and which widget each user has focused. Constructing any
 * application makes it current, and Get() falls back to a standalone one while there is none.
 * Focus changes go through SetUserFocus, which stores the new widget and then notifies the old and
 * the new one.
 */
#include "Application/SlateApplicationBase.h"
#include "Widgets/SWidget.h"

namespace
{
	FSlateApplicationBase* GCurrentApplication = nullptr;

	// Serves widgets made before the application.
	class FStandaloneApplication : public FSlateApplicationBase
	{
	};
}

FSlateApplicationBase::FSlateApplicationBase()
{
	GCurrentApplication = this;
}

FSlateApplicationBase::~FSlateApplicationBase()
{
	// A later application may have taken over, and destroying an older one must not clear it.
	if (GCurrentApplication == this)
	{
		GCurrentApplication = nullptr;
	}
}

FSlateApplicationBase& FSlateApplicationBase::Get()
{
	if (!GCurrentApplication)
	{
		// Its base constructor makes it current too, until another application is constructed.
		static FStandaloneApplication Standalone;
		return Standalone;
	}
	return *GCurrentApplication;
}

TSharedPtr<SWidget> FSlateApplicationBase::GetUserFocusedWidget(int32 UserIndex) const
{
	// Pin() gives null once the widget is gone, so a stale focus reads as none.
	return UserIndex >= 0 && UserIndex < MaxUsers ? UserFocus[UserIndex].Pin() : nullptr;
}

bool FSlateApplicationBase::SetUserFocus(int32 UserIndex, const TSharedPtr<SWidget>& Widget, EFocusCause Cause)
{
	if (UserIndex < 0 || UserIndex >= MaxUsers || (Widget.IsValid() && !Widget->SupportsKeyboardFocus()))
	{
		return false;
	}
	const TSharedPtr<SWidget> Old = UserFocus[UserIndex].Pin();
	if (Old == Widget)
	{
		return true;
	}
	// Stored before the callbacks, so a handler that asks for the focus already sees the new
	// widget.
	UserFocus[UserIndex] = Widget;
	if (Old.IsValid())
	{
		Old->OnFocusLost(Cause);
	}
	if (Widget.IsValid())
	{
		Widget->OnFocusReceived(Cause);
	}
	return true;
}

void FSlateApplicationBase::SetAllUserFocusToGameViewport()
{
	for (int32 UserIndex = 0; UserIndex < MaxUsers; ++UserIndex)
	{
		ClearUserFocus(UserIndex, EFocusCause::SetDirectly);
	}
}

bool FSlateApplicationBase::HasUserFocus(const SWidget* Widget, int32 UserIndex) const
{
	const TSharedPtr<SWidget> Focused = GetUserFocusedWidget(UserIndex);
	return Widget && Focused.Get() == Widget;
}

bool FSlateApplicationBase::HasAnyUserFocus(const SWidget* Widget) const
{
	for (int32 UserIndex = 0; UserIndex < MaxUsers; ++UserIndex)
	{
		if (HasUserFocus(Widget, UserIndex))
		{
			return true;
		}
	}
	return false;
}

void FSlateApplicationBase::PlaySound(const FSlateSound& Sound, int32 UserIndex) const
{
	if (SoundDevice.IsValid() && Sound.GetResourceObject())
	{
		SoundDevice->PlaySound(Sound, UserIndex);
	}
}
