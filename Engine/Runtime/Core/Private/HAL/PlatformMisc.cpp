/*
 * Reads an environment variable as UTF-8; an empty result may mean a null or empty name, an unset
 * variable or an empty value.
 */
#include "HAL/PlatformMisc.h"
#include "Containers/StringConv.h"

#include <stdlib.h>

FString FPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	if (!VariableName || !*VariableName)
	{
		return FString();
	}
	const char* Value = getenv(FTCHARToUTF8(VariableName).Get());
	if (!Value)
	{
		return FString();
	}
	FUTF8ToTCHAR Converted(Value);
	return FString(Converted.Length(), Converted.Get());
}
