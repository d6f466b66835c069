#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Miscellaneous services of the operating system.
struct FPlatformMisc
{
	// The variable's value, or "" when it is not set.
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
};
