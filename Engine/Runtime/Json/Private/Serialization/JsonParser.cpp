#include "JsonParser.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "JsonTreeBuilder.h"
#include "JsonUtf.h"

#include <cstring>
#include <vector>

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

	// simdjson reads the integer "-0" as 0, which would lose the sign the writer gives -0.0. The
	// positions, among the numbers of a valid text in order, of those written "-0".
	std::vector<size_t> FindNegativeZeros(std::string_view Text)
	{
		std::vector<size_t> Found;
		// Most texts hold no "-0" that ends there (and "-0.5" is common), so they are not walked.
		bool bAny = false;
		for (size_t At = Text.find("-0"); At != std::string_view::npos && !bAny; At = Text.find("-0", At + 2))
		{
			bAny = At + 2 == Text.size() || std::string_view("0123456789.eE").find(Text[At + 2]) == std::string_view::npos;
		}
		if (!bAny)
		{
			return Found;
		}
		size_t Number = 0;
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			const char C = Text[Index];
			if (C == '"')
			{
				for (++Index; Text[Index] != '"'; ++Index)
				{
					Index += Text[Index] == '\\' ? 1 : 0;
				}
			}
			else if (C == '-' || (C >= '0' && C <= '9'))
			{
				const size_t End = Text.find_first_not_of("0123456789+-.eE", Index);
				if (Text.substr(Index, End - Index) == "-0")
				{
					Found.push_back(Number);
				}
				++Number;
				Index = (End == std::string_view::npos ? Text.size() : End) - 1;
			}
		}
		return Found;
	}

	// Makes the values of one checked document, so every access below succeeds.
	struct FBuild
	{
		FJsonTreeBuilder Builder;
		std::vector<size_t> NegativeZeros;
		size_t NextNegativeZero = 0;
		size_t Numbers = 0;

		// Counts every number, and answers whether this one is written "-0".
		bool IsNegativeZero()
		{
			const bool bNegative = NextNegativeZero < NegativeZeros.size() && NegativeZeros[NextNegativeZero] == Numbers;
			NextNegativeZero += bNegative ? 1 : 0;
			++Numbers;
			return bNegative;
		}
	};

	TSharedPtr<FJsonValue> Build(simdjson::dom::element Element, FBuild& Context)
	{
		FJsonTreeBuilder& Builder = Context.Builder;
		switch (Element.type())
		{
		case simdjson::dom::element_type::ARRAY:
		{
			const simdjson::dom::array Array = Element.get_array().value_unsafe();
			TArray<TSharedPtr<FJsonValue>> Items;
			Items.Reserve(static_cast<int32>(Array.size()));
			for (simdjson::dom::element Child : Array)
			{
				Items.Add(Build(Child, Context));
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
				Result->Values.Add(FJsonUtf::Utf8ToString(Field.key.data(), static_cast<int32>(Field.key.size())), Build(Field.value, Context));
			}
			return FJsonTreeBuilder::MakeObject(MoveTemp(Result));
		}
		case simdjson::dom::element_type::INT64:
			return Builder.MakeNumber(Context.IsNegativeZero() ? -0.0 : static_cast<double>(Element.get_int64().value_unsafe()));
		case simdjson::dom::element_type::UINT64:
			Context.IsNegativeZero();
			return Builder.MakeNumber(static_cast<double>(Element.get_uint64().value_unsafe()));
		case simdjson::dom::element_type::DOUBLE:
			Context.IsNegativeZero();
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
		FBuild Context{FJsonTreeBuilder(Length), FindNegativeZeros(std::string_view(Text, static_cast<size_t>(Length)))};
		return Build(Root, Context);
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
