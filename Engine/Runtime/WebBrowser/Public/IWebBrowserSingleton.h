#pragma once

#include "CoreMinimal.h"
#include "IWebBrowserWindow.h"

// What a new browser window starts with.
struct FCreateBrowserWindowSettings
{
	FString InitialURL;
	bool bUseTransparency = false;
	// Fill behind the page where it draws nothing.
	FColor BackgroundColor = FColor(255, 255, 255, 255);
	// At most this many pictures a second.
	int32 BrowserFrameRate = 24;
	FIntPoint ViewportSize = FIntPoint(1920, 1080);
};

// Makes browser windows.
class IWebBrowserSingleton
{
public:
	virtual ~IWebBrowserSingleton() = default;

	// A window loading the initial address; null when none can be made.
	virtual TSharedPtr<IWebBrowserWindow> CreateBrowserWindow(const FCreateBrowserWindowSettings& Settings) = 0;
};
