#pragma once

#include "CoreTypes.h"

#include <string>
#include <type_traits>

// Conversion between TCHAR (UTF-16) text and UTF-8 at the edges of the program (files, sockets,
// libraries). Invalid input never fails: a malformed UTF-8 sequence or an unpaired surrogate
// becomes U+FFFD. Each converter owns its result; Get() is valid while the converter lives and
// Length() counts code units without the terminator. A null source converts to "".
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source);
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLen);

	const ANSICHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::string Buffer;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen);

	const TCHAR* Get() const { return Buffer.c_str(); }
	int32 Length() const { return static_cast<int32>(Buffer.size()); }

private:
	std::u16string Buffer;
};

// A "conversion" between equal character types: the source itself.
template<typename CharType>
class TStringPointer
{
public:
	explicit TStringPointer(const CharType* Source) : Ptr(Source ? Source : EmptyText()), Len(-1) {}
	TStringPointer(const CharType* Source, int32 SourceLen)
		: Ptr(Source ? Source : EmptyText()), Len(Source && SourceLen > 0 ? SourceLen : 0) {}

	const CharType* Get() const { return Ptr; }
	int32 Length() const
	{
		if (Len < 0)
		{
			int32 Count = 0;
			while (Ptr[Count])
			{
				++Count;
			}
			return Count;
		}
		return Len;
	}

private:
	static const CharType* EmptyText()
	{
		static const CharType Empty[1] = {0};
		return Empty;
	}

	const CharType* Ptr;
	int32 Len;
};

// StringCast<ToType>(Source[, Len]): the converter from Source's character type to ToType. ANSI
// text is taken as UTF-8, the locale of the Linux build.
template<typename ToType, typename FromType>
auto StringCast(const FromType* Source)
{
	if constexpr (std::is_same_v<ToType, FromType>)
	{
		return TStringPointer<ToType>(Source);
	}
	else if constexpr (std::is_same_v<ToType, ANSICHAR> && std::is_same_v<FromType, TCHAR>)
	{
		return FTCHARToUTF8(Source);
	}
	else
	{
		static_assert(std::is_same_v<ToType, TCHAR> && std::is_same_v<FromType, ANSICHAR>, "StringCast: unsupported character types");
		return FUTF8ToTCHAR(Source);
	}
}

template<typename ToType, typename FromType>
auto StringCast(const FromType* Source, int32 SourceLen)
{
	if constexpr (std::is_same_v<ToType, FromType>)
	{
		return TStringPointer<ToType>(Source, SourceLen);
	}
	else if constexpr (std::is_same_v<ToType, ANSICHAR> && std::is_same_v<FromType, TCHAR>)
	{
		return FTCHARToUTF8(Source, SourceLen);
	}
	else
	{
		static_assert(std::is_same_v<ToType, TCHAR> && std::is_same_v<FromType, ANSICHAR>, "StringCast: unsupported character types");
		return FUTF8ToTCHAR(Source, SourceLen);
	}
}

// Pointers to converted text that live until the end of the full expression.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(static_cast<const TCHAR*>(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Str)).Get())
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
