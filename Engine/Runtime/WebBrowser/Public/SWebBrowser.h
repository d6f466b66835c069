#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "IWebBrowserWindow.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"

// A web page as a widget: the page of a browser window, pictured over the widget's area and given
// the mouse and, while it has focus, the keyboard. The headless browser draws no controls,
// address bar, error page or throbber, whatever the arguments ask.
class SWebBrowser : public TSharedFromThis<SWebBrowser>
{
public:
	struct FArguments
	{
#define QIRN_WEB_ARGUMENT(Type, Name, Default) \
		Type _##Name = Default; \
		FArguments& Name(Type InValue) { _##Name = MoveTemp(InValue); return *this; }
		QIRN_WEB_ARGUMENT(FString, InitialURL, FString())
		QIRN_WEB_ARGUMENT(bool, ShowControls, true)
		QIRN_WEB_ARGUMENT(bool, ShowAddressBar, false)
		QIRN_WEB_ARGUMENT(bool, ShowErrorMessage, true)
		QIRN_WEB_ARGUMENT(bool, ShowInitialThrobber, true)
		QIRN_WEB_ARGUMENT(bool, SupportsTransparency, false)
		QIRN_WEB_ARGUMENT(bool, SupportsThumbMouseButtonNavigation, true)
		QIRN_WEB_ARGUMENT(FColor, BackgroundColor, FColor(255, 255, 255, 255))
		QIRN_WEB_ARGUMENT(int32, BrowserFrameRate, 24)
		QIRN_WEB_ARGUMENT(FOnWebBrowserLoadError, OnLoadError, FOnWebBrowserLoadError())
		QIRN_WEB_ARGUMENT(FOnWebBrowserConsoleMessage, OnConsoleMessage, FOnWebBrowserConsoleMessage())
		QIRN_WEB_ARGUMENT(FOnBeforeWebBrowse, OnBeforeNavigation, FOnBeforeWebBrowse())
#undef QIRN_WEB_ARGUMENT
	};

	// Opens the window through the web browser module's singleton; without one the widget shows
	// nothing and every call does nothing.
	void Construct(const FArguments& InArgs);

	void LoadURL(FString NewURL);
	FString GetUrl() const;
	void ExecuteJavascript(const FString& ScriptText);
	void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent = true);
	void UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent = true);
	bool HasWindow() const { return BrowserWindow.IsValid(); }

	// Pictures the page over the whole area (the page takes the area's size in pixels); answers
	// the layer used.
	int32 Paint(const FGeometry& AllottedGeometry, FSlateWindowElementList& OutDrawElements, int32 LayerId) const;

	// The mouse over the area; the page takes every event inside it.
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	// Keys go to the page while it has focus.
	FReply OnKeyDown(const FKeyEvent& InKeyEvent);
	FReply OnKeyUp(const FKeyEvent& InKeyEvent);

	// With focus, the page takes the keyboard and the mouse over the area where it was last
	// painted, after the UI application's other input pre-processors; one page has focus at a time.
	void SetKeyboardFocus(bool bFocused);
	bool HasKeyboardFocus() const;
	const FGeometry& GetPaintedGeometry() const { return PaintedGeometry; }

private:
	// The event's position in page pixels, when it lies inside the area.
	bool ToPage(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent, FVector2D& OutPosition) const;
	FReply MouseButton(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent, bool bDown);

	TSharedPtr<IWebBrowserWindow> BrowserWindow;
	bool bThumbNavigation = true;
	mutable FIntPoint PaintedSize = FIntPoint(0, 0);
	mutable FGeometry PaintedGeometry;
	bool bShiftDown = false;
};
