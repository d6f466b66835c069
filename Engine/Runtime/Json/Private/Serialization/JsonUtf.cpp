/*
 * Converts between UTF-16 and UTF-8 for the parser, with a fast path for runs of ASCII in both
 * directions. Encoding to UTF-8 checks surrogate pairs and can fail; decoding checks nothing and
 * depends on valid input. Long texts are decoded through a fixed stack buffer, piece by piece.
 */
#include "JsonUtf.h"

#include <cstring>

namespace
{
	// The units of Source written to Out as UTF-16; Source holds whole sequences only.
	int32 DecodeUtf8(const unsigned char* Source, int32 SourceLen, TCHAR* Out)
	{
		const unsigned char* const End = Source + SourceLen;
		TCHAR* const Start = Out;
		while (Source < End)
		{
			// Eight ASCII bytes at a time, the common case.
			if (End - Source >= 8)
			{
				uint64 Word;
				std::memcpy(&Word, Source, sizeof(Word));
				// A byte with its top bit set belongs to a longer sequence and sends the text to
				// the single-step path below.
				if ((Word & 0x8080808080808080ull) == 0)
				{
					for (int32 Index = 0; Index < 8; ++Index)
					{
						Out[Index] = Source[Index];
					}
					Source += 8;
					Out += 8;
					continue;
				}
			}
			// The lead byte alone decides how many bytes are read, so a cut or malformed sequence
			// must not get here.
			const uint32 Lead = *Source;
			if (Lead < 0x80)
			{
				*Out++ = static_cast<TCHAR>(Lead);
				Source += 1;
			}
			else if (Lead < 0xE0)
			{
				*Out++ = static_cast<TCHAR>(((Lead & 0x1F) << 6) | (Source[1] & 0x3F));
				Source += 2;
			}
			else if (Lead < 0xF0)
			{
				*Out++ = static_cast<TCHAR>(((Lead & 0x0F) << 12) | ((Source[1] & 0x3F) << 6) | (Source[2] & 0x3F));
				Source += 3;
			}
			else
			{
				// Above 0xFFFF a surrogate pair is needed: F0 9F 98 80 is 0x1F600, less 0x10000 is
				// 0xF600, which splits into D83D and DE00.
				const uint32 CodePoint = (((Lead & 0x07) << 18) | ((Source[1] & 0x3F) << 12) | ((Source[2] & 0x3F) << 6) | (Source[3] & 0x3F)) - 0x10000;
				*Out++ = static_cast<TCHAR>(0xD800 + (CodePoint >> 10));
				*Out++ = static_cast<TCHAR>(0xDC00 + (CodePoint & 0x3FF));
				Source += 4;
			}
		}
		return static_cast<int32>(Out - Start);
	}
}

int32 FJsonUtf::Utf16ToUtf8(const TCHAR* Source, int32 SourceLen, ANSICHAR* Out)
{
	ANSICHAR* const Start = Out;
	for (int32 Index = 0; Index < SourceLen; ++Index)
	{
		// Four ASCII units at a time, the common case.
		if (Index + 4 <= SourceLen)
		{
			uint64 Word;
			std::memcpy(&Word, Source + Index, sizeof(Word));
			// The mask finds any unit of 0x80 or more among the four.
			if ((Word & 0xFF80FF80FF80FF80ull) == 0)
			{
				for (int32 Offset = 0; Offset < 4; ++Offset)
				{
					Out[Offset] = static_cast<ANSICHAR>(Source[Index + Offset]);
				}
				Out += 4;
				// The loop's own increment adds the fourth.
				Index += 3;
				continue;
			}
		}
		const uint32 Unit = Source[Index];
		if (Unit < 0x80)
		{
			*Out++ = static_cast<ANSICHAR>(Unit);
		}
		else if (Unit < 0x800)
		{
			*Out++ = static_cast<ANSICHAR>(0xC0 | (Unit >> 6));
			*Out++ = static_cast<ANSICHAR>(0x80 | (Unit & 0x3F));
		}
		else if (Unit < 0xD800 || Unit > 0xDFFF)
		{
			*Out++ = static_cast<ANSICHAR>(0xE0 | (Unit >> 12));
			*Out++ = static_cast<ANSICHAR>(0x80 | ((Unit >> 6) & 0x3F));
			*Out++ = static_cast<ANSICHAR>(0x80 | (Unit & 0x3F));
		}
		else if (Unit <= 0xDBFF && Index + 1 < SourceLen && Source[Index + 1] >= 0xDC00 && Source[Index + 1] <= 0xDFFF)
		{
			// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Four bytes for two units stay
			// within the 3 bytes per unit that Out has.
			const uint32 CodePoint = 0x10000 + ((Unit - 0xD800) << 10) + (uint32(Source[Index + 1]) - 0xDC00);
			*Out++ = static_cast<ANSICHAR>(0xF0 | (CodePoint >> 18));
			*Out++ = static_cast<ANSICHAR>(0x80 | ((CodePoint >> 12) & 0x3F));
			*Out++ = static_cast<ANSICHAR>(0x80 | ((CodePoint >> 6) & 0x3F));
			*Out++ = static_cast<ANSICHAR>(0x80 | (CodePoint & 0x3F));
			// The low surrogate is used up with the high one.
			++Index;
		}
		else
		{
			// A lone low surrogate, or a high one without its partner, ends the conversion; bytes
			// already written stay in Out.
			return -1;
		}
	}
	return static_cast<int32>(Out - Start);
}

FString FJsonUtf::Utf8ToString(const ANSICHAR* Source, int32 SourceLen)
{
	// UTF-16 never needs more units than UTF-8 has bytes. Short texts (most names and values)
	// convert in one step; long ones in pieces that end on whole sequences.
	constexpr int32 ChunkLen = 256;
	TCHAR Chunk[ChunkLen];
	const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Source);
	if (SourceLen <= ChunkLen)
	{
		return FString(DecodeUtf8(Bytes, SourceLen, Chunk), Chunk);
	}
	FString Result;
	// The byte count is an upper bound for the units, so the appends need not grow the string.
	Result.Reserve(SourceLen);
	while (SourceLen > 0)
	{
		int32 Take = SourceLen;
		if (Take > ChunkLen)
		{
			Take = ChunkLen;
			// Bytes[Take] is the first byte of the next piece. While it is a continuation byte
			// (10xxxxxx) the cut would split a sequence, so it moves back, by at most 3 in valid
			// text.
			while ((Bytes[Take] & 0xC0) == 0x80)
			{
				--Take;
			}
		}
		Result.Append(Chunk, DecodeUtf8(Bytes, Take, Chunk));
		Bytes += Take;
		SourceLen -= Take;
	}
	return Result;
}
