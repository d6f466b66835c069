#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

#include <string>
#include <type_traits>

namespace UE::CString::Private
{
	// Number parsing of ASCII text, independent of the process locale.
	int64 ParseSigned(const ANSICHAR* Str, int32* OutUsed, int32 Base);
	uint64 ParseUnsigned(const ANSICHAR* Str, int32* OutUsed, int32 Base);
	double ParseDouble(const ANSICHAR* Str);
}

// C string functions over either character type. A null pointer reads as the empty string.
template<typename CharType>
struct TCString
{
	static int32 Strlen(const CharType* Str)
	{
		int32 Len = 0;
		if (Str)
		{
			while (Str[Len])
			{
				++Len;
			}
		}
		return Len;
	}

	static int32 Strcmp(const CharType* A, const CharType* B) { return CompareImpl(A, B, -1, false); }
	static int32 Stricmp(const CharType* A, const CharType* B) { return CompareImpl(A, B, -1, true); }
	static int32 Strncmp(const CharType* A, const CharType* B, SIZE_T Count) { return CompareImpl(A, B, ClampCount(Count), false); }
	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count) { return CompareImpl(A, B, ClampCount(Count), true); }

	// The first occurrence of Find in Str, or null; an empty Find matches at the start.
	static const CharType* Strstr(const CharType* Str, const CharType* Find) { return FindImpl(Str, Find, false); }
	static CharType* Strstr(CharType* Str, const CharType* Find) { return const_cast<CharType*>(FindImpl(Str, Find, false)); }
	static const CharType* Stristr(const CharType* Str, const CharType* Find) { return FindImpl(Str, Find, true); }
	static CharType* Stristr(CharType* Str, const CharType* Find) { return const_cast<CharType*>(FindImpl(Str, Find, true)); }

	// Leading white space, an optional sign and digits; anything else ends the number. Out-of-range
	// values clamp to the type's limits.
	static int32 Atoi(const CharType* Str) { return ClampToInt32(Atoi64(Str)); }
	static int64 Atoi64(const CharType* Str)
	{
		return UE::CString::Private::ParseSigned(ToNarrow(Str).c_str(), nullptr, 10);
	}
	static float Atof(const CharType* Str) { return static_cast<float>(Atod(Str)); }
	static double Atod(const CharType* Str) { return UE::CString::Private::ParseDouble(ToNarrow(Str).c_str()); }

	// As strtol/strtoull: End (when given) receives the first character not used.
	static int32 Strtoi(const CharType* Start, CharType** End, int32 Base)
	{
		int32 Used = 0;
		const int64 Value = UE::CString::Private::ParseSigned(ToNarrow(Start).c_str(), &Used, Base);
		SetEnd(Start, End, Used);
		return ClampToInt32(Value);
	}
	static uint64 Strtoui64(const CharType* Start, CharType** End, int32 Base)
	{
		int32 Used = 0;
		const uint64 Value = UE::CString::Private::ParseUnsigned(ToNarrow(Start).c_str(), &Used, Base);
		SetEnd(Start, End, Used);
		return Value;
	}

	// An optional sign, then digits with at most one '.'; at least one digit.
	static bool IsNumeric(const CharType* Str)
	{
		if (!Str)
		{
			return false;
		}
		if (*Str == '-' || *Str == '+')
		{
			++Str;
		}
		bool bHasDot = false;
		bool bHasDigit = false;
		for (; *Str; ++Str)
		{
			if (*Str == '.')
			{
				if (bHasDot)
				{
					return false;
				}
				bHasDot = true;
			}
			else if (TChar<CharType>::IsDigit(*Str))
			{
				bHasDigit = true;
			}
			else
			{
				return false;
			}
		}
		return bHasDigit;
	}

private:
	typedef std::make_unsigned_t<CharType> UnsignedCharType;

	static int32 ClampCount(SIZE_T Count) { return Count > SIZE_T(0x7fffffff) ? 0x7fffffff : int32(Count); }

	static int32 ClampToInt32(int64 Value)
	{
		return Value > 0x7fffffffLL ? 0x7fffffff : (Value < -0x80000000LL ? int32(-0x7fffffff - 1) : int32(Value));
	}

	// Count < 0 compares whole strings.
	static int32 CompareImpl(const CharType* A, const CharType* B, int32 Count, bool bIgnoreCase)
	{
		static const CharType Empty[1] = {0};
		A = A ? A : Empty;
		B = B ? B : Empty;
		for (int32 Index = 0; Count < 0 || Index < Count; ++Index)
		{
			CharType CA = A[Index];
			CharType CB = B[Index];
			if (bIgnoreCase)
			{
				CA = TChar<CharType>::ToLower(CA);
				CB = TChar<CharType>::ToLower(CB);
			}
			if (CA != CB)
			{
				return UnsignedCharType(CA) < UnsignedCharType(CB) ? -1 : 1;
			}
			if (CA == 0)
			{
				break;
			}
		}
		return 0;
	}

	static const CharType* FindImpl(const CharType* Str, const CharType* Find, bool bIgnoreCase)
	{
		if (!Str)
		{
			return nullptr;
		}
		const int32 FindLen = Strlen(Find);
		for (const CharType* At = Str; ; ++At)
		{
			if (CompareImpl(At, Find, FindLen, bIgnoreCase) == 0)
			{
				return At;
			}
			if (*At == 0)
			{
				return nullptr;
			}
		}
	}

	// The ASCII prefix of Str as narrow text (numbers are ASCII; the first other character ends it).
	static std::string ToNarrow(const CharType* Str)
	{
		std::string Result;
		for (; Str && *Str && UnsignedCharType(*Str) < 0x80; ++Str)
		{
			Result.push_back(static_cast<ANSICHAR>(*Str));
		}
		return Result;
	}

	static void SetEnd(const CharType* Start, CharType** End, int32 Used)
	{
		if (End)
		{
			*End = const_cast<CharType*>(Start ? Start + Used : Start);
		}
	}
};

typedef TCString<TCHAR> FCString;
typedef TCString<ANSICHAR> FCStringAnsi;
