/*
 * Answers requests for browser windows from an override if one is set, otherwise from a browser
 * process that is looked for and started at the first request. The outcome of that one attempt is
 * kept, so later requests return the same singleton or null without trying again.
 */
#include "WebBrowserModule.h"

#include "ChromiumBrowserSingleton.h"
#include "ChromiumProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"

namespace
{
	class FWebBrowserModule : public IWebBrowserModule
	{
	public:
		void ShutdownModule() override
		{
			Override.Reset();
			Chromium.Reset();
		}

		bool IsWebModuleAvailable() const override
		{
			// The cast is needed because asking may start the browser, which changes bTried and
			// Chromium.
			return const_cast<FWebBrowserModule*>(this)->GetSingleton() != nullptr;
		}

		IWebBrowserSingleton* GetSingleton() override
		{
			// This test comes before bTried, so a request answered by an override neither starts a
			// process nor uses up the attempt.
			if (Override.IsValid())
			{
				return Override.Get();
			}
			if (!bTried)
			{
				bTried = true;
				if (FParse::Param(FCommandLine::Get(), TEXT("NoWebBrowser")))
				{
					return nullptr;
				}
				FString Configured;
				FParse::Value(FCommandLine::Get(), TEXT("WebBrowserExecutable="), Configured);
				const FString Executable = FChromiumProcess::FindExecutable(Configured);
				TUniquePtr<FChromiumBrowserSingleton> Started = MakeUnique<FChromiumBrowserSingleton>();
				if (!Executable.IsEmpty() && Started->Start(Executable))
				{
					// Ownership moves here only after a successful start; otherwise Started is
					// destroyed at the end of the block and Chromium stays null.
					Chromium = MoveTemp(Started);
				}
			}
			return Chromium.Get();
		}

		void SetSingletonOverride(TSharedPtr<IWebBrowserSingleton> Singleton) override
		{
			Override = MoveTemp(Singleton);
		}

	private:
		TSharedPtr<IWebBrowserSingleton> Override;
		TUniquePtr<FChromiumBrowserSingleton> Chromium;
		bool bTried = false;
	};
}

IMPLEMENT_MODULE(FWebBrowserModule, WebBrowser)

IWebBrowserModule& IWebBrowserModule::Get()
{
	return FModuleManager::LoadModuleChecked<IWebBrowserModule>(TEXT("WebBrowser"));
}

bool IWebBrowserModule::IsAvailable()
{
	return FModuleManager::Get().LoadModule(TEXT("WebBrowser")) != nullptr;
}
