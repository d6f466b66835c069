// UTF-8 and UTF-16 conversion on any bytes: the result is always well formed, a well-formed text
// converts back unchanged, and a converted text is a fixed point.
#include "Containers/StringConv.h"
#include "Misc/AssertionMacros.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{
	// Lengths are passed along instead of being found by a terminator, so a zero byte counts as
	// text.
	std::u16string ToUnits(std::string_view Utf8)
	{
		const FUTF8ToTCHAR Converted(Utf8.data(), static_cast<int32>(Utf8.size()));
		return std::u16string(Converted.Get(), static_cast<size_t>(Converted.Length()));
	}

	std::string ToUtf8(std::u16string_view Units)
	{
		const FTCHARToUTF8 Converted(Units.data(), static_cast<int32>(Units.size()));
		return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
	}

	// Well-formed UTF-8 by the standard's table: shortest forms, no surrogates, at most U+10FFFF.
	bool IsWellFormed(std::string_view Text)
	{
		for (size_t At = 0; At < Text.size();)
		{
			const unsigned char Lead = static_cast<unsigned char>(Text[At]);
			size_t Length = 0;
			// Low and High bound the second byte only; later bytes take 80 to BF. E0 80 80 fails
			// because 80 is below A0 (an overlong form), and ED A0 80 because A0 is above 9F
			// (surrogate D800).
			unsigned char Low = 0x80;
			unsigned char High = 0xBF;
			// ED must be tested before the E1 to EF range, which contains it and would let
			// surrogates through.
			if (Lead < 0x80) { Length = 1; }
			else if (Lead >= 0xC2 && Lead <= 0xDF) { Length = 2; }
			else if (Lead == 0xE0) { Length = 3; Low = 0xA0; }
			else if (Lead == 0xED) { Length = 3; High = 0x9F; }
			else if (Lead >= 0xE1 && Lead <= 0xEF) { Length = 3; }
			else if (Lead == 0xF0) { Length = 4; Low = 0x90; }
			else if (Lead == 0xF4) { Length = 4; High = 0x8F; }
			else if (Lead >= 0xF1 && Lead <= 0xF3) { Length = 4; }
			else { return false; }
			// A sequence cut off by the end of the text is malformed, and this also keeps the
			// reads below in range.
			if (At + Length > Text.size())
			{
				return false;
			}
			for (size_t Next = 1; Next < Length; ++Next)
			{
				const unsigned char Byte = static_cast<unsigned char>(Text[At + Next]);
				if (Byte < (Next == 1 ? Low : 0x80) || Byte > (Next == 1 ? High : 0xBF))
				{
					return false;
				}
			}
			At += Length;
		}
		return true;
	}

	bool HasUnpairedSurrogate(std::u16string_view Units)
	{
		for (size_t At = 0; At < Units.size(); ++At)
		{
			if (Units[At] >= 0xD800 && Units[At] <= 0xDBFF && At + 1 < Units.size() && Units[At + 1] >= 0xDC00 && Units[At + 1] <= 0xDFFF)
			{
				// Steps over the low half of a pair, which would otherwise be taken for a lone
				// surrogate on the next turn.
				++At;
			}
			else if (Units[At] >= 0xD800 && Units[At] <= 0xDFFF)
			{
				return true;
			}
		}
		return false;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
	const std::u16string Units = ToUnits(Bytes);
	check(!HasUnpairedSurrogate(Units));
	const std::string Back = ToUtf8(Units);
	check(IsWellFormed(Back));
	// Only well-formed input must come back byte for byte; malformed input has already been
	// repaired in Units.
	check(!IsWellFormed(Bytes) || Back == Bytes);
	check(ToUnits(Back) == Units);

	// The same bytes as UTF-16 units, surrogates unpaired or not.
	std::u16string Raw(Size / 2, u'\0');
	// Units are built low byte first, so 3D D8 gives D83D. An odd last byte is dropped: five bytes
	// make two units.
	for (size_t Index = 0; Index < Raw.size(); ++Index)
	{
		Raw[Index] = static_cast<char16_t>(Data[2 * Index] | (Data[2 * Index + 1] << 8));
	}
	const std::string Encoded = ToUtf8(Raw);
	check(IsWellFormed(Encoded));
	const std::u16string Decoded = ToUnits(Encoded);
	// UTF-8 cannot carry an unpaired surrogate, so such input may change here, but the encoded
	// form must still be a fixed point.
	check(HasUnpairedSurrogate(Raw) || Decoded == Raw);
	check(ToUtf8(Decoded) == Encoded);
	return 0;
}
