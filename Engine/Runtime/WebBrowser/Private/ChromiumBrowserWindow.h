#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "IWebBrowserSingleton.h"
#include "IWebBrowserWindow.h"
#include "WebJSScripting.h"

class FChromiumBrowserSingleton;

// One page target of the browser. Until its session is attached, commands wait in order. The
// page sees each bound object as a proxy under window.ue whose functions send the call through
// one binding of the session and answer a promise that the game settles. Only calls from the
// main frame's own script reach the bound objects.
class FChromiumBrowserWindow : public IWebBrowserWindow, public TSharedFromThis<FChromiumBrowserWindow>
{
public:
	FChromiumBrowserWindow(FChromiumBrowserSingleton& InOwner, const FCreateBrowserWindowSettings& InSettings);
	~FChromiumBrowserWindow() override;

	// Makes the target and attaches to it.
	void Open();
	void HandleEvent(const FString& Method, const TSharedPtr<FJsonObject>& Params);
	const FString& GetSessionId() const { return SessionId; }
	// Decodes the newest picture when the frame rate allows.
	void Tick();

	void LoadURL(const FString& NewURL) override;
	FString GetUrl() const override { return Url; }
	void ExecuteJavascript(const FString& Script) override;
	void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent) override;
	void UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent) override;
	void SetViewportSize(FIntPoint Size) override;
	void OnKeyDown(FName Key, bool bIsRepeat) override;
	void OnKeyUp(FName Key) override;
	void OnKeyChar(TCHAR Character) override;
	void OnMouseMove(const FVector2D& Position) override;
	void OnMouseButtonDown(const FVector2D& Position, EWebBrowserMouseButton Button) override;
	void OnMouseButtonUp(const FVector2D& Position, EWebBrowserMouseButton Button) override;
	void OnMouseWheel(const FVector2D& Position, float WheelDelta) override;
	void GoBack() override;
	void GoForward() override;
	UTexture2D* GetTexture() const override { return Texture; }

private:
	// A command of this window's session, sent now or once attached.
	void Command(const FString& Method, const TSharedPtr<FJsonObject>& Params, TFunction<void(const TSharedPtr<FJsonObject>&, const FString&)> Answer = nullptr);
	void Attached(const FString& InSessionId);
	// The page script that defines window.ue's proxies for the bound names.
	FString BindingScript() const;
	void DefineBindings();
	void HandleBindingCall(const TSharedPtr<FJsonObject>& Params);
	void HandleRequestPaused(const TSharedPtr<FJsonObject>& Params);
	void DispatchMouse(const TCHAR* Type, const FVector2D& Position, const TCHAR* Button, int32 ClickCount, float WheelDelta = 0.0f);
	void Navigate(const FString& NewURL);
	void HistoryStep(int32 Step);

	FChromiumBrowserSingleton& Owner;
	FCreateBrowserWindowSettings Settings;
	FString TargetId;
	FString SessionId;
	TArray<TFunction<void()>> Waiting;
	FString Url;
	FWebJSScripting Scripting;
	// Execution contexts of the main frame's page script.
	TSet<int32> PageContexts;
	// Scripts registered for new documents, by binding name.
	TArray<FString> NewDocumentScripts;
	UTexture2D* Texture = nullptr;
	FString PendingFrame;
	double LastDecode = -1.0e9;
	bool bClosed = false;
};
