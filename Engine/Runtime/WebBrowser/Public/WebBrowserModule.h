#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class IWebBrowserSingleton;

// The web browser module: pages in a headless Chromium of the system, started on first use and
// ended with the game. Without a Chromium that starts, the module is loaded but unavailable and
// has no singleton. The program is chromium-headless-shell or chromium on PATH, or the one the
// command line names with -WebBrowserExecutable=<path>; -NoWebBrowser keeps it unavailable.
class IWebBrowserModule : public IModuleInterface
{
public:
	// The module, loaded through the module manager as "WebBrowser" on first use.
	static IWebBrowserModule& Get();
	static bool IsAvailable();

	// Whether pages can be shown: starts the browser when it has not been tried yet.
	virtual bool IsWebModuleAvailable() const = 0;
	// Null when the module is unavailable.
	virtual IWebBrowserSingleton* GetSingleton() = 0;

	// Test hook: windows come from Singleton instead of the browser process (null: the browser
	// process again).
	virtual void SetSingletonOverride(TSharedPtr<IWebBrowserSingleton> Singleton) = 0;
};
