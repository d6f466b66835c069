#pragma once

#include "CoreTypes.h"
#include "Templates/SharedPointer.h"

#include <string_view>

class FJsonValue;

// The parser behind TJsonReader. Each answers the value of the whole text, or null when the text
// is not exactly one JSON value (see FJsonSerializer for what is refused).
struct FJsonParser
{
	static TSharedPtr<FJsonValue> Parse(std::string_view Utf8Text);
	static TSharedPtr<FJsonValue> Parse(std::u16string_view Utf16Text);
};
