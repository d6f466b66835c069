#include "Misc/Char.h"

#include <locale.h>
#include <wctype.h>

namespace UE::Core::Private
{
	bool IsWideAlpha(uint32 CodePoint)
	{
		// Made once and kept for the process: classification with an explicit locale is safe on
		// every thread.
		static const locale_t Utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
		return Utf8 && iswalpha_l(static_cast<wint_t>(CodePoint), Utf8) != 0;
	}
}
