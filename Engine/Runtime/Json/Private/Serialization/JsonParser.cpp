#include "JsonParser.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "JsonTreeBuilder.h"
#include "JsonUtf.h"

#include <cstring>

#define SIMDJSON_EXCEPTIONS 0
#include <simdjson.h>

namespace
{
	// The text as UTF-8 followed by the zero padding that simdjson reads past its end, in a buffer
	// each thread keeps from text to text.
	struct FPaddedText
	{
		TArray<ANSICHAR> Bytes;

		ANSICHAR* Prepare(int32 MaxLength)
		{
			if (Bytes.Num() < MaxLength + static_cast<int32>(simdjson::SIMDJSON_PADDING))
			{
				Bytes.SetNumUninitialized(MaxLength + static_cast<int32>(simdjson::SIMDJSON_PADDING));
			}
			return Bytes.GetData();
		}

		void Pad(int32 Length) { std::memset(Bytes.GetData() + Length, 0, simdjson::SIMDJSON_PADDING); }
	};

	thread_local FPaddedText PaddedText;

	// The document has been checked whole, so every access below succeeds.
	TSharedPtr<FJsonValue> Build(simdjson::dom::element Element, FJsonTreeBuilder& Builder)
	{
		switch (Element.type())
		{
		case simdjson::dom::element_type::ARRAY:
		{
			const simdjson::dom::array Array = Element.get_array().value_unsafe();
			TArray<TSharedPtr<FJsonValue>> Items;
			Items.Reserve(static_cast<int32>(Array.size()));
			for (simdjson::dom::element Child : Array)
			{
				Items.Add(Build(Child, Builder));
			}
			return FJsonTreeBuilder::MakeArray(MoveTemp(Items));
		}
		case simdjson::dom::element_type::OBJECT:
		{
			const simdjson::dom::object Object = Element.get_object().value_unsafe();
			TSharedPtr<FJsonObject> Result = MakeShared<FJsonObject>();
			Result->Values.Reserve(static_cast<int32>(Object.size()));
			for (simdjson::dom::key_value_pair Field : Object)
			{
				Result->Values.Add(FJsonUtf::Utf8ToString(Field.key.data(), static_cast<int32>(Field.key.size())), Build(Field.value, Builder));
			}
			return FJsonTreeBuilder::MakeObject(MoveTemp(Result));
		}
		case simdjson::dom::element_type::INT64:
			return Builder.MakeNumber(static_cast<double>(Element.get_int64().value_unsafe()));
		case simdjson::dom::element_type::UINT64:
			return Builder.MakeNumber(static_cast<double>(Element.get_uint64().value_unsafe()));
		case simdjson::dom::element_type::DOUBLE:
			return Builder.MakeNumber(Element.get_double().value_unsafe());
		case simdjson::dom::element_type::STRING:
			return FJsonTreeBuilder::MakeString(Element.get_string().value_unsafe());
		case simdjson::dom::element_type::BOOL:
			return Builder.MakeBoolean(Element.get_bool().value_unsafe());
		case simdjson::dom::element_type::NULL_VALUE:
			break;
		}
		return Builder.MakeNull();
	}

	TSharedPtr<FJsonValue> ParsePadded(const ANSICHAR* Text, int32 Length)
	{
		// One parser per thread keeps its buffers from text to text.
		thread_local simdjson::dom::parser Parser;
		thread_local bool bAllocated = false;
		if (!bAllocated)
		{
			if (Parser.allocate(4096, JsonMaxNestingDepth) != simdjson::SUCCESS)
			{
				return nullptr;
			}
			bAllocated = true;
		}
		simdjson::dom::element Root;
		if (Parser.parse(Text, static_cast<size_t>(Length), false).get(Root) != simdjson::SUCCESS)
		{
			return nullptr;
		}
		FJsonTreeBuilder Builder(Length);
		return Build(Root, Builder);
	}

	// Texts longer than this are refused: their UTF-8 form might not fit an int32 count.
	constexpr size_t MaxUnits = 0x7fffffff / 3 - 4096;
}

TSharedPtr<FJsonValue> FJsonParser::Parse(std::string_view Utf8Text)
{
	if (Utf8Text.size() > MaxUnits)
	{
		return nullptr;
	}
	const int32 Length = static_cast<int32>(Utf8Text.size());
	ANSICHAR* const Text = PaddedText.Prepare(Length);
	if (Length > 0)
	{
		std::memcpy(Text, Utf8Text.data(), Utf8Text.size());
	}
	PaddedText.Pad(Length);
	return ParsePadded(Text, Length);
}

TSharedPtr<FJsonValue> FJsonParser::Parse(std::u16string_view Utf16Text)
{
	if (Utf16Text.size() > MaxUnits)
	{
		return nullptr;
	}
	const int32 Units = static_cast<int32>(Utf16Text.size());
	ANSICHAR* const Text = PaddedText.Prepare(Units * 3);
	const int32 Length = FJsonUtf::Utf16ToUtf8(Utf16Text.data(), Units, Text);
	if (Length < 0)
	{
		return nullptr;
	}
	PaddedText.Pad(Length);
	return ParsePadded(Text, Length);
}
