/*
 * Parses numbers from narrow strings under a fixed "C" locale, so the process locale cannot change
 * the decimal point.
 */
#include "Misc/CString.h"

#include <cstdlib>
#include <locale.h>

namespace
{
	locale_t GetCLocale()
	{
		// Created on first use and never freed, since the parsers below share it.
		static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
		return CLocale;
	}

	bool IsValidBase(int32 Base) { return Base == 0 || (Base >= 2 && Base <= 36); }
}

namespace UE::CString::Private
{
	int64 ParseSigned(const ANSICHAR* Str, int32* OutUsed, int32 Base)
	{
		// End starts at Str, so an unsupported base reports zero characters used, as does text
		// with no number.
		char* End = const_cast<char*>(Str);
		const long long Value = IsValidBase(Base) ? strtoll_l(Str, &End, Base, GetCLocale()) : 0;
		if (OutUsed)
		{
			*OutUsed = static_cast<int32>(End - Str);
		}
		return Value;
	}

	uint64 ParseUnsigned(const ANSICHAR* Str, int32* OutUsed, int32 Base)
	{
		char* End = const_cast<char*>(Str);
		const unsigned long long Value = IsValidBase(Base) ? strtoull_l(Str, &End, Base, GetCLocale()) : 0;
		if (OutUsed)
		{
			*OutUsed = static_cast<int32>(End - Str);
		}
		return Value;
	}

	double ParseDouble(const ANSICHAR* Str)
	{
		return strtod_l(Str, nullptr, GetCLocale());
	}
}
