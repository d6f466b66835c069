// The JSON reader on any bytes; a text it takes is written and read back, and the written form
// must be a fixed point, read alike by the UTF-8 and the FString readers.
#include "Containers/StringConv.h"
#include "Dom/JsonValue.h"
#include "Misc/AssertionMacros.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
	FString Write(const TSharedPtr<FJsonValue>& Value)
	{
		FString Out;
		check(FJsonSerializer::Serialize(Value, FString(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Out)));
		return Out;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
	TSharedPtr<FJsonValue> Value;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<UTF8CHAR>::CreateFromView(Text), Value))
	{
		return 0;
	}
	check(Value.IsValid());
	const FString Written = Write(Value);

	TSharedPtr<FJsonValue> Back;
	check(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Written), Back));
	check(Write(Back).Equals(Written, ESearchCase::CaseSensitive));

	// The same text through the FString reader reads to the same tree.
	const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
	TSharedPtr<FJsonValue> FromString;
	check(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Converted.Length(), Converted.Get())), FromString));
	check(Write(FromString).Equals(Written, ESearchCase::CaseSensitive));
	return 0;
}
