#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"

class SWebBrowser;

// The input of the focused page: an input pre-processor at the back of the UI application's list,
// registered while a page has focus, that hands keys to the page and the mouse over the page's
// painted area to the page.
class FWebBrowserFocusInput : public IInputProcessor
{
public:
	// Gives focus to Browser (null: to none).
	static void Focus(const TSharedPtr<SWebBrowser>& Browser);
	static TSharedPtr<SWebBrowser> GetFocused();

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleMouseMoveEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonDownEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseButtonUpEvent(FSlateApplication& SlateApp, const FPointerEvent& MouseEvent) override;
	bool HandleMouseWheelOrGestureEvent(FSlateApplication& SlateApp, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("WebBrowserFocus"); }

private:
	TWeakPtr<SWebBrowser> Focused;
};
