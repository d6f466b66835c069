#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

class UObject;
class UTexture2D;

// How serious a page's console message is.
enum class EWebBrowserConsoleLogSeverity : uint8
{
	Default,
	Verbose,
	Debug,
	Info,
	Warning,
	Error,
	Fatal,
};

// A navigation of the page failed.
DECLARE_DELEGATE(FOnWebBrowserLoadError);
// A console message of the page: the text, the source address and its line, the severity.
DECLARE_DELEGATE_FourParams(FOnWebBrowserConsoleMessage, const FString& /*Message*/, const FString& /*Source*/, int32 /*Line*/, EWebBrowserConsoleLogSeverity /*Severity*/);
// Before the page's frame goes to a new address: true refuses the navigation.
DECLARE_DELEGATE_RetVal_OneParam(bool, FOnBeforeWebBrowse, const FString& /*Url*/);

// A mouse button as the page sees it.
enum class EWebBrowserMouseButton : uint8
{
	Left,
	Middle,
	Right,
	Back,
	Forward,
};

// One page of the browser: its address, its script, the objects bound into its script, its
// input and its latest picture. Events arrive on the game thread.
class IWebBrowserWindow
{
public:
	virtual ~IWebBrowserWindow() = default;

	virtual void LoadURL(const FString& NewURL) = 0;
	// The main frame's current address.
	virtual FString GetUrl() const = 0;
	// Runs the script in the main frame's page; nothing comes back.
	virtual void ExecuteJavascript(const FString& Script) = 0;
	// Makes the object's reflected functions callable from the page as window.ue.<name>.<function
	// name in lower case>(...), each answering a promise of the function's result. A permanent
	// binding survives navigation; another goes with the page.
	virtual void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent) = 0;
	virtual void UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent) = 0;

	// The size of the page in pixels.
	virtual void SetViewportSize(FIntPoint Size) = 0;
	// Keyboard input: a key by its engine name, and typed characters.
	virtual void OnKeyDown(FName Key, bool bIsRepeat) = 0;
	virtual void OnKeyUp(FName Key) = 0;
	virtual void OnKeyChar(TCHAR Character) = 0;
	// Mouse input at a position in page pixels.
	virtual void OnMouseMove(const FVector2D& Position) = 0;
	virtual void OnMouseButtonDown(const FVector2D& Position, EWebBrowserMouseButton Button) = 0;
	virtual void OnMouseButtonUp(const FVector2D& Position, EWebBrowserMouseButton Button) = 0;
	virtual void OnMouseWheel(const FVector2D& Position, float WheelDelta) = 0;
	virtual void GoBack() = 0;
	virtual void GoForward() = 0;

	// The page's latest picture; null before the first one.
	virtual UTexture2D* GetTexture() const = 0;

	// A navigation failed (no such host, refused, unsafe port, ...).
	FOnWebBrowserLoadError OnLoadError;
	FOnWebBrowserConsoleMessage OnConsoleMessage;
	FOnBeforeWebBrowse OnBeforeBrowse;
};
