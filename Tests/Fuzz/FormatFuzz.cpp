// FString::Printf with any format and any integer and real arguments: the first 24 bytes are
// three int64s, the rest the format as UTF-8.
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	int64 Numbers[3] = {};
	const size_t NumberBytes = Size < sizeof(Numbers) ? Size : sizeof(Numbers);
	std::memcpy(Numbers, Data, NumberBytes);
	const FUTF8ToTCHAR Format(reinterpret_cast<const ANSICHAR*>(Data + NumberBytes), static_cast<int32>(Size - NumberBytes));
	double Real = 0.0;
	std::memcpy(&Real, &Numbers[2], sizeof(Real));

	const FString Signed = FString::Printf(Format.Get(), Numbers[0], Numbers[1], Numbers[2]);
	const FString Unsigned = FString::Printf(Format.Get(), static_cast<uint64>(Numbers[0]), static_cast<uint32>(Numbers[1]), Real);
	const FString Mixed = FString::Printf(Format.Get(), static_cast<int32>(Numbers[0]), TEXT("text"), "utf8", Real);
	// Every conversion's field is bounded, so the output is too.
	for (const FString* Out : {&Signed, &Unsigned, &Mixed})
	{
		check(Out->Len() <= (Format.Length() + 1) * ((1 << 16) + 400));
	}
	return 0;
}
