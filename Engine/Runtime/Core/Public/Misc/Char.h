#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Character classification and case mapping. Letters are the ASCII ones; other characters keep
// their case, so results do not depend on the process locale.
template<typename CharType>
struct TChar
{
	static constexpr bool IsUpper(CharType Char) { return Char >= 'A' && Char <= 'Z'; }
	static constexpr bool IsLower(CharType Char) { return Char >= 'a' && Char <= 'z'; }
	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char); }
	static constexpr bool IsDigit(CharType Char) { return Char >= '0' && Char <= '9'; }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }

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
