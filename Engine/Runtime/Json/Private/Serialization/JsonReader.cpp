#include "Serialization/JsonReader.h"

#include "Dom/JsonValue.h"
#include "JsonParser.h"

template<class CharType>
TSharedPtr<FJsonValue> TJsonReader<CharType>::ReadRoot() const
{
	return FJsonParser::Parse(Text);
}

template class TJsonReader<TCHAR>;
template class TJsonReader<UTF8CHAR>;
