// The ini parser on any bytes, decoded as a file is (UTF-8, or UTF-16 after a byte-order mark).
// What it reads is written, encoded as a file is, and read again: the same sections, keys and
// values must come back.
#include "Containers/StringConv.h"
#include "Misc/AssertionMacros.h"
#include "Misc/ConfigFile.h"
#include "Misc/FileHelper.h"

#include <cstddef>
#include <cstdint>

namespace
{
	// The text as it comes back from a UTF-8 file.
	FString ThroughUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Encoded(*Text, Text.Len());
		const FUTF8ToTCHAR Decoded(Encoded.Get(), Encoded.Length());
		return FString(Decoded.Length(), Decoded.Get());
	}

	void RoundTrip(const FString& Text)
	{
		FConfigFile First;
		First.Parse(Text);
		FConfigFile Second;
		Second.Parse(ThroughUtf8(First.Write()));

		const TArray<FConfigFile::FSection>& Before = First.GetSections();
		const TArray<FConfigFile::FSection>& After = Second.GetSections();
		check(Before.Num() == After.Num());
		for (int32 Section = 0; Section < Before.Num(); ++Section)
		{
			check(ThroughUtf8(Before[Section].Name).Equals(After[Section].Name, ESearchCase::CaseSensitive));
			check(Before[Section].Entries.Num() == After[Section].Entries.Num());
			for (int32 Entry = 0; Entry < Before[Section].Entries.Num(); ++Entry)
			{
				const FConfigFile::FEntry& Old = Before[Section].Entries[Entry];
				const FConfigFile::FEntry& New = After[Section].Entries[Entry];
				check(ThroughUtf8(Old.Key).Equals(New.Key, ESearchCase::CaseSensitive));
				check(Old.bArray == New.bArray);
				check(Old.Values.Num() == New.Values.Num());
				for (int32 Value = 0; Value < Old.Values.Num(); ++Value)
				{
					check(ThroughUtf8(Old.Values[Value]).Equals(New.Values[Value], ESearchCase::CaseSensitive));
				}
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The bytes as a file holds them: UTF-8, or UTF-16 after a byte-order mark.
	FString Text;
	FFileHelper::BufferToString(Text, Data, static_cast<int32>(Size));
	RoundTrip(Text);
	return 0;
}
