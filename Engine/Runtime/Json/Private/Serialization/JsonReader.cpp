#include "Serialization/JsonReader.h"

#include "Dom/JsonValue.h"
#include "JsonParser.h"

template<class CharType>
TSharedPtr<FJsonValue> TJsonReader<CharType>::ReadRoot() const
{
	return FJsonParser::Parse(Text);
}

template TSharedPtr<FJsonValue> TJsonReader<TCHAR>::ReadRoot() const;
template TSharedPtr<FJsonValue> TJsonReader<UTF8CHAR>::ReadRoot() const;
