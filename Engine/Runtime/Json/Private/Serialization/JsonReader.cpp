#include "Serialization/JsonReader.h"

#include "Dom/JsonValue.h"
#include "JsonParser.h"

template<class CharType>
TSharedPtr<FJsonValue> TJsonReader<CharType>::ReadRoot() const
{
	return FJsonParser::Parse(Text);
}

// Only ReadRoot is defined here: instantiating the whole class would also instantiate the FString
// constructor, which UTF-8 readers do not have.
template TSharedPtr<FJsonValue> TJsonReader<TCHAR>::ReadRoot() const;
template TSharedPtr<FJsonValue> TJsonReader<UTF8CHAR>::ReadRoot() const;
