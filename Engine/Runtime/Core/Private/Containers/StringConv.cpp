/*
 * Converts between TCHAR text and UTF-8 in the constructors of two converter classes, each filling
 * its own Buffer. The constructors without a length measure the text up to its terminator and
 * delegate to those with one. Malformed input never fails a conversion; it is replaced by U+FFFD.
 */
#include "Containers/StringConv.h"

namespace
{
	constexpr char32_t ReplacementChar = 0xFFFD;

	template<typename CharType>
	int32 NullTerminatedLength(const CharType* Source)
	{
		int32 Len = 0;
		// A null pointer gives length 0, so the delegating constructors accept it.
		while (Source && Source[Len])
		{
			++Len;
		}
		return Len;
	}

	void AppendUTF8(std::string& Out, char32_t CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back(static_cast<char>(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			// U+20AC takes this branch and becomes E2 82 AC: the top 4 bits, then two groups of 6.
			Out.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
		}
	}

	void AppendUTF16(std::u16string& Out, char32_t CodePoint)
	{
		if (CodePoint < 0x10000)
		{
			Out.push_back(static_cast<char16_t>(CodePoint));
		}
		else
		{
			// Leaves a 20-bit value to split in halves: U+1F600 gives 0xF600, hence D83D and DE00.
			CodePoint -= 0x10000;
			Out.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
			Out.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
		}
	}

	void EncodeUTF8(const TCHAR* Source, int32 Len, std::string& Out)
	{
		Out.reserve(static_cast<size_t>(Len));
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const char32_t Unit = Source[Index];
			// Only a high surrogate directly followed by a low one forms a pair. The length test
			// comes first, so a high surrogate in last place never reads past Len and is replaced
			// as a lone one.
			if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 1 < Len && Source[Index + 1] >= 0xDC00 && Source[Index + 1] <= 0xDFFF)
			{
				AppendUTF8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (char32_t(Source[Index + 1]) - 0xDC00));
				++Index;
			}
			else if (Unit >= 0xD800 && Unit <= 0xDFFF)
			{
				AppendUTF8(Out, ReplacementChar);
			}
			else
			{
				AppendUTF8(Out, Unit);
			}
		}
	}

	// Well-formed UTF-8 only (no overlong forms, surrogates or values past U+10FFFF); each maximal
	// invalid subpart becomes one U+FFFD.
	void DecodeUTF8(const ANSICHAR* Source, int32 Len, std::u16string& Out)
	{
		const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Source);
		// Enough for the whole result, since no input byte yields more than one UTF-16 unit.
		Out.reserve(static_cast<size_t>(Len));
		int32 Index = 0;
		while (Index < Len)
		{
			const unsigned char Lead = Bytes[Index];
			if (Lead < 0x80)
			{
				Out.push_back(Lead);
				++Index;
				continue;
			}

			int32 Trail = 0;
			char32_t CodePoint = 0;
			// Range allowed for the next trail byte. Some leads narrow it for the first one, which
			// rules out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
			unsigned char Low = 0x80;
			unsigned char High = 0xBF;
			if (Lead >= 0xC2 && Lead <= 0xDF)
			{
				Trail = 1;
				CodePoint = Lead & 0x1F;
			}
			else if (Lead >= 0xE0 && Lead <= 0xEF)
			{
				Trail = 2;
				CodePoint = Lead & 0x0F;
				Low = Lead == 0xE0 ? 0xA0 : 0x80;
				High = Lead == 0xED ? 0x9F : 0xBF;
			}
			else if (Lead >= 0xF0 && Lead <= 0xF4)
			{
				Trail = 3;
				CodePoint = Lead & 0x07;
				Low = Lead == 0xF0 ? 0x90 : 0x80;
				High = Lead == 0xF4 ? 0x8F : 0xBF;
			}
			else
			{
				Out.push_back(static_cast<char16_t>(ReplacementChar));
				++Index;
				continue;
			}

			++Index;
			bool bValid = true;
			for (int32 Count = 0; Count < Trail; ++Count)
			{
				// The offending byte isn't consumed and is read again as a lead: E2 82 41 gives
				// one U+FFFD and then 'A'.
				if (Index >= Len || Bytes[Index] < Low || Bytes[Index] > High)
				{
					bValid = false;
					break;
				}
				CodePoint = (CodePoint << 6) | (Bytes[Index] & 0x3F);
				++Index;
				// The narrowed range holds for the first trail byte only.
				Low = 0x80;
				High = 0xBF;
			}
			AppendUTF16(Out, bValid ? CodePoint : ReplacementChar);
		}
	}
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source)
	: FTCHARToUTF8(Source, NullTerminatedLength(Source))
{
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLen)
{
	// A null source or a length of zero or less leaves Buffer empty. With an explicit length, zero
	// characters inside the text are converted like others.
	if (Source && SourceLen > 0)
	{
		EncodeUTF8(Source, SourceLen, Buffer);
	}
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source)
	: FUTF8ToTCHAR(Source, NullTerminatedLength(Source))
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen)
{
	if (Source && SourceLen > 0)
	{
		DecodeUTF8(Source, SourceLen, Buffer);
	}
}
