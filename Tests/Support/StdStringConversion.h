#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <string>
#include <string_view>

// Engine strings to standard ones and back, for exact comparisons (FString == ignores case) and
// for the stand-in services, which speak UTF-8.
inline std::string Utf8(const FString& Text)
{
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

inline FString FromUtf8(std::string_view Text)
{
	const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
	return FString(Converted.Length(), Converted.Get());
}

// The UTF-16 code units, to compare texts unit by unit.
inline std::u16string Units(const FString& Text)
{
	return std::u16string(*Text, static_cast<size_t>(Text.Len()));
}
