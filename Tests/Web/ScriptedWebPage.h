#pragma once

// A scripted page in place of the browser: the web browser module hands out its window, every
// script the game runs in it is kept and the receiver calls are decoded into events, and the test
// calls the bound objects as the page's script would.
#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "IWebBrowserSingleton.h"
#include "IWebBrowserWindow.h"
#include "JsonTestHelpers.h"
#include "WebBrowserModule.h"
#include "WebJSScripting.h"

class FScriptedWebPage : public IWebBrowserWindow
{
public:
	// The page's address; loading another one moves the page there.
	FString Url;
	TArray<FString> Scripts;
	FWebJSScripting Scripting;

	void LoadURL(const FString& NewURL) override { Url = NewURL; }
	FString GetUrl() const override { return Url; }
	void ExecuteJavascript(const FString& Script) override { Scripts.Add(Script); }
	void BindUObject(const FString& Name, UObject* Object, bool bIsPermanent) override { Scripting.BindUObject(Name, Object, bIsPermanent); }
	void UnbindUObject(const FString& Name, UObject* Object, bool bIsPermanent) override { Scripting.UnbindUObject(Name, Object, bIsPermanent); }
	void SetViewportSize(FIntPoint Size) override {}
	void OnKeyDown(FName Key, bool bIsRepeat) override {}
	void OnKeyUp(FName Key) override {}
	void OnKeyChar(TCHAR Character) override {}
	void OnMouseMove(const FVector2D& Position) override {}
	void OnMouseButtonDown(const FVector2D& Position, EWebBrowserMouseButton Button) override {}
	void OnMouseButtonUp(const FVector2D& Position, EWebBrowserMouseButton Button) override {}
	void OnMouseWheel(const FVector2D& Position, float WheelDelta) override {}
	void GoBack() override {}
	void GoForward() override {}
	UTexture2D* GetTexture() const override { return nullptr; }

	// The page calls window.ue.qirn.call(Json).
	bool Call(const FString& Json)
	{
		FString Ignored;
		return Scripting.Invoke(TEXT("qirn"), TEXT("call"), {Json}, Ignored);
	}

	// The page calls window.ue.qirn.hello(); the promise's text.
	FString Hello()
	{
		FString Result;
		Scripting.Invoke(TEXT("qirn"), TEXT("hello"), {}, Result);
		return Result;
	}

	// Every event the receiver got, in order; a script of another form fails the decoding.
	TArray<TSharedPtr<FJsonObject>> Events() const
	{
		static const FString Prefix = TEXT("window.qirnApp && window.qirnApp.receive(");
		TArray<TSharedPtr<FJsonObject>> Out;
		for (const FString& Script : Scripts)
		{
			const bool bReceiver = Script.StartsWith(Prefix, ESearchCase::CaseSensitive) && Script.EndsWith(TEXT(")"));
			Out.Add(bReceiver ? ParseObject(Script.Mid(Prefix.Len(), Script.Len() - Prefix.Len() - 1)) : nullptr);
		}
		return Out;
	}

	// The events as condensed JSON texts, for literal comparisons.
	TArray<FString> EventTexts() const
	{
		TArray<FString> Out;
		for (const TSharedPtr<FJsonObject>& Event : Events())
		{
			Out.Add(Event.IsValid() ? WriteCondensed(Event) : FString(TEXT("<not a receiver call>")));
		}
		return Out;
	}
};

// Hands out one scripted page per browser the game makes.
class FScriptedWebPages : public IWebBrowserSingleton
{
public:
	TSharedPtr<IWebBrowserWindow> CreateBrowserWindow(const FCreateBrowserWindowSettings& Settings) override
	{
		TSharedPtr<FScriptedWebPage> Page = MakeShared<FScriptedWebPage>();
		Page->Url = Settings.InitialURL;
		Pages.Add(Page);
		return Page;
	}

	// Installs these pages in the web browser module, for the rest of the run.
	static TSharedPtr<FScriptedWebPages> Install()
	{
		TSharedPtr<FScriptedWebPages> Pages = MakeShared<FScriptedWebPages>();
		IWebBrowserModule::Get().SetSingletonOverride(Pages);
		return Pages;
	}

	TArray<TSharedPtr<FScriptedWebPage>> Pages;
};
