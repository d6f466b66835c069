#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <string>

// UTF-8 std::string to FString and back.
inline FString ToFString(const std::string& Text)
{
	return FString(UTF8_TO_TCHAR(Text.c_str()));
}

inline std::string ToStd(const FString& Text)
{
	return std::string(TCHAR_TO_UTF8(*Text));
}
