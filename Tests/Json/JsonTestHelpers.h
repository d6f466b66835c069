/*
 * Carries test text between FString and standard strings, and runs the JSON reader and writer with
 * fixed settings. The tests parse with ParseObject or ParseObjectUtf8, write back with
 * WriteCondensed and compare the result through Utf8 or Units.
 */
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <string>
#include <string_view>

// FString == ignores case; tests compare exact texts through these.
inline std::string Utf8(const FString& Text)
{
	// The explicit length carries embedded null units through, which a null-terminated conversion
	// would cut off.
	const FTCHARToUTF8 Converted(*Text, Text.Len());
	return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
}

inline std::u16string Units(const FString& Text)
{
	return std::u16string(*Text, static_cast<size_t>(Text.Len()));
}

inline FString FromUtf8(std::string_view Text)
{
	const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
	return FString(Converted.Length(), Converted.Get());
}

inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	// The success flag is dropped, so callers have to check the pointer.
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

inline TSharedPtr<FJsonObject> ParseObjectUtf8(std::string_view Text)
{
	TSharedPtr<FJsonObject> Object;
	FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Object);
	return Object;
}

inline FString WriteCondensed(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	return Out;
}
