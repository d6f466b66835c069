/*
 * Runs one Chromium process for a set of browser windows and routes DevTools messages between
 * them. Send files a command's callback under the command's number. On each core tick, Tick pumps
 * the process, HandleMessage matches replies to callbacks by that number and passes events to the
 * window whose session they name, and then the live windows tick. Windows are held weakly, so
 * callers own them. When the process ends, waiting callbacks get an error and live windows report
 * a load error, once.
 */
#include "ChromiumBrowserSingleton.h"

#include "ChromiumBrowserWindow.h"

FChromiumBrowserSingleton::FChromiumBrowserSingleton()
{
	Process.SetHandler([this](const FString& SessionId, const TSharedPtr<FJsonObject>& Message)
	{
		HandleMessage(SessionId, Message);
	});
}

FChromiumBrowserSingleton::~FChromiumBrowserSingleton()
{
	// The ticker goes first, since its callback uses this object; answers still waiting are
	// dropped without being run.
	FTSTicker::RemoveTicker(TickerHandle);
	Windows.Reset();
	Answers.Reset();
	Process.Stop();
}

bool FChromiumBrowserSingleton::Start(const FString& Executable)
{
	if (!Process.Start(Executable))
	{
		return false;
	}
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("WebBrowser"), 0.0f, [this](float DeltaSeconds)
	{
		return Tick(DeltaSeconds);
	});
	// Pop-ups are closed as they open.
	TSharedPtr<FJsonObject> Discover = MakeShared<FJsonObject>();
	Discover->SetBoolField(TEXT("discover"), true);
	// Without discovery the browser sends no Target.targetCreated, on which HandleMessage relies.
	Send(FString(), TEXT("Target.setDiscoverTargets"), Discover);
	return true;
}

TSharedPtr<IWebBrowserWindow> FChromiumBrowserSingleton::CreateBrowserWindow(const FCreateBrowserWindowSettings& Settings)
{
	if (!Process.IsRunning())
	{
		return nullptr;
	}
	TSharedRef<FChromiumBrowserWindow> Window = MakeShared<FChromiumBrowserWindow>(*this, Settings);
	Windows.Add(Window);
	// A separate step because Open calls AsShared, which works only once a shared pointer owns the
	// window.
	Window->Open();
	return Window;
}

void FChromiumBrowserSingleton::Send(const FString& SessionId, const FString& Method, const TSharedPtr<FJsonObject>& Params, FAnswer Answer)
{
	const int32 Id = Process.Send(SessionId, Method, Params);
	if (Id == 0)
	{
		if (Answer)
		{
			Answer(nullptr, TEXT("browser gone"));
		}
		return;
	}
	if (Answer)
	{
		Answers.Add(Id, MoveTemp(Answer));
	}
}

bool FChromiumBrowserSingleton::Tick(float DeltaSeconds)
{
	Process.Pump();
	if (!bEnded && !Process.IsRunning())
	{
		ProcessEnded();
	}
	Windows.RemoveAll([](const TWeakPtr<FChromiumBrowserWindow>& Each) { return !Each.IsValid(); });
	// Loops over a copy, so that a window created during a tick cannot upset the iteration.
	for (const TWeakPtr<FChromiumBrowserWindow>& Each : TArray<TWeakPtr<FChromiumBrowserWindow>>(Windows))
	{
		if (TSharedPtr<FChromiumBrowserWindow> Window = Each.Pin())
		{
			Window->Tick();
		}
	}
	return true;
}

void FChromiumBrowserSingleton::ProcessEnded()
{
	bEnded = true;
	// Moved out first: an answer may call Send, which must not touch the map being walked.
	TMap<int32, FAnswer> Waiting = MoveTemp(Answers);
	Answers.Reset();
	for (TPair<int32, FAnswer>& Each : Waiting)
	{
		Each.Value(nullptr, TEXT("browser gone"));
	}
	for (const TWeakPtr<FChromiumBrowserWindow>& Each : TArray<TWeakPtr<FChromiumBrowserWindow>>(Windows))
	{
		if (TSharedPtr<FChromiumBrowserWindow> Window = Each.Pin())
		{
			Window->OnLoadError.ExecuteIfBound();
		}
	}
}

void FChromiumBrowserSingleton::HandleMessage(const FString& SessionId, const TSharedPtr<FJsonObject>& Message)
{
	double Id = 0.0;
	if (Message->TryGetNumberField(TEXT("id"), Id))
	{
		FAnswer Answer;
		// Taken out of the map before it runs, because the answer may send again and change the
		// map.
		if (Answers.RemoveAndCopyValue(static_cast<int32>(Id), Answer))
		{
			const TSharedPtr<FJsonObject>* Result = nullptr;
			const TSharedPtr<FJsonObject>* Error = nullptr;
			if (Message->TryGetObjectField(TEXT("result"), Result) && Result->IsValid())
			{
				Answer(*Result, FString());
			}
			else
			{
				const FString Text = Message->TryGetObjectField(TEXT("error"), Error) && Error->IsValid() ? (*Error)->GetStringField(TEXT("message")) : FString();
				// A failed command's text is never empty, because Navigate takes an empty text for
				// success.
				Answer(nullptr, Text.IsEmpty() ? FString(TEXT("error")) : Text);
			}
		}
		return;
	}
	const FString Method = Message->GetStringField(TEXT("method"));
	const TSharedPtr<FJsonObject>* Params = nullptr;
	if (!Message->TryGetObjectField(TEXT("params"), Params) || !Params->IsValid())
	{
		return;
	}
	// An empty session id marks the browser's own events. A target with an openerId was opened by
	// a page, unlike those that Open requests.
	if (SessionId.IsEmpty())
	{
		const TSharedPtr<FJsonObject>* Info = nullptr;
		FString Opener;
		if (Method == TEXT("Target.targetCreated") && (*Params)->TryGetObjectField(TEXT("targetInfo"), Info) && Info->IsValid() &&
			(*Info)->TryGetStringField(TEXT("openerId"), Opener) && !Opener.IsEmpty())
		{
			TSharedPtr<FJsonObject> Close = MakeShared<FJsonObject>();
			Close->SetStringField(TEXT("targetId"), (*Info)->GetStringField(TEXT("targetId")));
			Send(FString(), TEXT("Target.closeTarget"), Close);
		}
		return;
	}
	for (const TWeakPtr<FChromiumBrowserWindow>& Each : TArray<TWeakPtr<FChromiumBrowserWindow>>(Windows))
	{
		TSharedPtr<FChromiumBrowserWindow> Window = Each.Pin();
		if (Window.IsValid() && Window->GetSessionId() == SessionId)
		{
			Window->HandleEvent(Method, *Params);
			return;
		}
	}
}
