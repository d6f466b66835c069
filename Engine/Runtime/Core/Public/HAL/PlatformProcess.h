#pragma once

#include "CoreTypes.h"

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
};
