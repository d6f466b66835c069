#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// The running process and its host.
struct FPlatformProcess
{
	// The host name, read once.
	static const TCHAR* ComputerName();
	// The user running the process, read once; with bOnlyAlphaNumeric other characters are dropped.
	static const TCHAR* UserName(bool bOnlyAlphaNumeric = true);
	// The folder of the executable, ending with '/'.
	static const TCHAR* BaseDir();
	// The current working directory, ending with '/'.
	static const TCHAR* GetCurrentWorkingDirectory();
	// Real time, also while a test clock is installed; zero, negative or NaN return at once and
	// waits are capped at 10^6 s.
	static void Sleep(float Seconds);
	// Opens the address in the system's browser, as one argument. Headless there is none: the
	// address is recorded, and GetLaunchedURLs answers every one asked for, in order.
	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	static TArray<FString> GetLaunchedURLs();
};
