#pragma once

#include "CoreMinimal.h"
#include "ChromiumProcess.h"
#include "Containers/Ticker.h"
#include "IWebBrowserSingleton.h"

class FChromiumBrowserWindow;

// The windows of one Chromium process: each a page target with its own DevTools session. The
// core ticker pumps the process's messages to the windows and ticks them, on the game thread.
class FChromiumBrowserSingleton : public IWebBrowserSingleton
{
public:
	typedef TFunction<void(const TSharedPtr<FJsonObject>& Result, const FString& Error)> FAnswer;

	FChromiumBrowserSingleton();
	~FChromiumBrowserSingleton() override;

	// False when the program does not start.
	bool Start(const FString& Executable);
	TSharedPtr<IWebBrowserWindow> CreateBrowserWindow(const FCreateBrowserWindowSettings& Settings) override;

	// A command of a session (empty: the browser's own); the answer, when wanted, runs on the
	// game thread with the result, or an empty result and the error text.
	void Send(const FString& SessionId, const FString& Method, const TSharedPtr<FJsonObject>& Params, FAnswer Answer = nullptr);

	pid_t GetPid() const { return Process.GetPid(); }

private:
	bool Tick(float DeltaSeconds);
	// The process has ended: every waiting answer hears it, and every window's page fails.
	void ProcessEnded();
	void HandleMessage(const FString& SessionId, const TSharedPtr<FJsonObject>& Message);

	FChromiumProcess Process;
	TMap<int32, FAnswer> Answers;
	TArray<TWeakPtr<FChromiumBrowserWindow>> Windows;
	FTSTicker::FDelegateHandle TickerHandle;
	bool bEnded = false;
};
