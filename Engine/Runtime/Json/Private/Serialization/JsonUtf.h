#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The text conversions of JSON reading, without the replacement characters of StringConv.h: the
// reader refuses text that is not well formed instead of reading something else.
struct FJsonUtf
{
	// Writes Source as UTF-8 to Out, which has room for 3 bytes per unit; answers the number of
	// bytes, or -1 when Source holds an unpaired surrogate.
	static int32 Utf16ToUtf8(const TCHAR* Source, int32 SourceLen, ANSICHAR* Out);

	// Well-formed UTF-8 (as the parser has checked) as an FString.
	static FString Utf8ToString(const ANSICHAR* Source, int32 SourceLen);
};
