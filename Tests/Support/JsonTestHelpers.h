/*
 * Wraps the engine's JSON readers and writer in one call each; the encoding of the input decides
 * which reader is used.
 */
#pragma once

// JSON text parsed into objects and objects written as text, for the tests of JSON readers.
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Dom/JsonObject.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"
#include "StdStringConversion.h"

#include <string>
#include <string_view>

inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	// The success flag is dropped, so a caller learns of a failed parse from the returned pointer,
	// which starts null.
	FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object);
	return Object;
}

inline TSharedPtr<FJsonObject> ParseObjectUtf8(std::string_view Text)
{
	TSharedPtr<FJsonObject> Object;
	// Reads the UTF-8 bytes through a view, without building an FString first.
	FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Object);
	return Object;
}

inline FString WriteCondensed(const TSharedPtr<FJsonObject>& Object)
{
	FString Out;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out));
	return Out;
}
