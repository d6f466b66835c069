/*
 * Gives one browser widget first claim on keyboard and mouse input by registering a Slate input
 * preprocessor for it. Focus swaps the single registered instance, and the event handlers forward
 * to the widget that instance points to, returning true when the widget handled the event so that
 * Slate passes it no further. The widget is held weakly: once it is destroyed, events simply pass
 * through.
 */
#include "WebBrowserFocusInput.h"

#include "Framework/Application/SlateApplication.h"
#include "SWebBrowser.h"

namespace
{
	TSharedPtr<FWebBrowserFocusInput>& Registered()
	{
		// Returned by reference, so Focus can replace the shared instance that GetFocused reads.
		static TSharedPtr<FWebBrowserFocusInput> Input;
		return Input;
	}
}

void FWebBrowserFocusInput::Focus(const TSharedPtr<SWebBrowser>& Browser)
{
	TSharedPtr<FWebBrowserFocusInput>& Input = Registered();
	// Slate has to be given the same pointer that was registered, so this comes before the reset.
	// Without a running Slate application there is nothing to unregister from.
	if (Input.IsValid() && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(Input);
	}
	// Done whether or not Slate is running, so a null Browser always leaves nothing focused.
	Input.Reset();
	if (Browser.IsValid() && FSlateApplication::IsInitialized())
	{
		Input = MakeShared<FWebBrowserFocusInput>();
		Input->Focused = Browser;
		FSlateApplication::Get().RegisterInputPreProcessor(Input);
	}
}

TSharedPtr<SWebBrowser> FWebBrowserFocusInput::GetFocused()
{
	const TSharedPtr<FWebBrowserFocusInput>& Input = Registered();
	return Input.IsValid() ? Input->Focused.Pin() : nullptr;
}

bool FWebBrowserFocusInput::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	// The pinned pointer keeps the widget alive through the call, even if handling the key changes
	// the focus.
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	return Browser.IsValid() && Browser->OnKeyDown(InKeyEvent).IsEventHandled();
}

bool FWebBrowserFocusInput::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	return Browser.IsValid() && Browser->OnKeyUp(InKeyEvent).IsEventHandled();
}

bool FWebBrowserFocusInput::HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	// A preprocessor receives no widget geometry, so the one from the last paint decides whether
	// the pointer is over the page. Outside it the result is false and the event continues as
	// usual.
	return Browser.IsValid() && Browser->OnMouseMove(Browser->GetPaintedGeometry(), MouseEvent).IsEventHandled();
}

bool FWebBrowserFocusInput::HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	return Browser.IsValid() && Browser->OnMouseButtonDown(Browser->GetPaintedGeometry(), MouseEvent).IsEventHandled();
}

bool FWebBrowserFocusInput::HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent)
{
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	return Browser.IsValid() && Browser->OnMouseButtonUp(Browser->GetPaintedGeometry(), MouseEvent).IsEventHandled();
}

bool FWebBrowserFocusInput::HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	TSharedPtr<SWebBrowser> Browser = Focused.Pin();
	// Only the wheel event is forwarded; InGestureEvent is not used.
	return Browser.IsValid() && Browser->OnMouseWheel(Browser->GetPaintedGeometry(), InWheelEvent).IsEventHandled();
}
