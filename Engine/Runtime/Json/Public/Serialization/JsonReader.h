#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Serialization/JsonTypes.h"

#include <string_view>
#include <type_traits>

class FJsonValue;
class FJsonSerializer;

// JSON text for FJsonSerializer::Deserialize to read: TCHAR (UTF-16) text or UTF-8 bytes.
template<class CharType = TCHAR>
class TJsonReader
{
public:
	// Reads its own copy of JsonString.
	explicit TJsonReader(const FString& JsonString)
		requires std::is_same_v<CharType, TCHAR>
		: OwnedText(JsonString), Text(*OwnedText, static_cast<size_t>(OwnedText.Len()))
	{
	}

	// Reads JsonText where it is: the text must outlive the reader.
	explicit TJsonReader(std::basic_string_view<CharType> JsonText) : Text(JsonText) {}

	TJsonReader(const TJsonReader&) = delete;
	TJsonReader& operator=(const TJsonReader&) = delete;

private:
	friend class FJsonSerializer;

	// The value of the whole text, or null when the text is not exactly one JSON value.
	TSharedPtr<FJsonValue> ReadRoot() const;

	const FString OwnedText;
	const std::basic_string_view<CharType> Text;
};

template<class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<TCHAR>> Create(const FString& JsonString)
	{
		return MakeShared<TJsonReader<TCHAR>>(JsonString);
	}

	// The text must outlive the reader.
	static TSharedRef<TJsonReader<CharType>> CreateFromView(std::basic_string_view<CharType> JsonText)
	{
		return MakeShared<TJsonReader<CharType>>(JsonText);
	}
};
