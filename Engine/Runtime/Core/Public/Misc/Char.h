#pragma once

#include "CoreTypes.h"

#include <type_traits>

namespace UE::Core::Private
{
	// Whether a code point beyond ASCII is a letter by the C library's UTF-8 character classes
	// (independent of the process locale); false when that locale is missing.
	bool IsWideAlpha(uint32 CodePoint);
}

// Character classification and case mapping. IsAlpha and IsAlnum know the letters of every
// script for wide characters and the ASCII ones for narrow characters (bytes beyond ASCII are
// pieces of UTF-8). Digits are 0 to 9 only, so numbers parse exactly. Case is ASCII only:
// IsUpper, IsLower, ToUpper and ToLower leave other characters alone.
template<typename CharType>
struct TChar
{
	static constexpr bool IsUpper(CharType Char) { return Char >= 'A' && Char <= 'Z'; }
	static constexpr bool IsLower(CharType Char) { return Char >= 'a' && Char <= 'z'; }
	static constexpr bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }

	static bool IsAlpha(CharType Char)
	{
		if constexpr (sizeof(CharType) > 1)
		{
			const uint32 C = static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(Char));
			if (C > 0x7F)
			{
				return UE::Core::Private::IsWideAlpha(C);
			}
		}
		return IsUpper(Char) || IsLower(Char);
	}

	static bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }

	static constexpr bool IsPunct(CharType Char)
	{
		return (Char >= '!' && Char <= '/') || (Char >= ':' && Char <= '@') || (Char >= '[' && Char <= '`') ||
		       (Char >= '{' && Char <= '~');
	}

	// ASCII white space, plus the Unicode space separators for wide characters.
	static constexpr bool IsWhitespace(CharType Char)
	{
		const uint32 C = static_cast<uint32>(static_cast<std::make_unsigned_t<CharType>>(Char));
		if (C == ' ' || (C >= '\t' && C <= '\r'))
		{
			return true;
		}
		if constexpr (sizeof(CharType) > 1)
		{
			return C == 0x85 || C == 0xA0 || C == 0x1680 || (C >= 0x2000 && C <= 0x200A) || C == 0x2028 ||
			       C == 0x2029 || C == 0x202F || C == 0x205F || C == 0x3000;
		}
		return false;
	}

	static constexpr CharType ToUpper(CharType Char) { return IsLower(Char) ? CharType(Char - ('a' - 'A')) : Char; }
	static constexpr CharType ToLower(CharType Char) { return IsUpper(Char) ? CharType(Char + ('a' - 'A')) : Char; }
};

typedef TChar<TCHAR> FChar;
typedef TChar<ANSICHAR> FCharAnsi;
