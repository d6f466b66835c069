#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

class FName;

// Reads "Name=Value" pairs, switches and tokens out of text such as the command line.
//
// Value finds Match (e.g. TEXT("Name=")) ignoring case where it starts the stream or follows a
// character that is not a letter or digit, outside quoted text. The value ends at white space,
// and also at ',' or ')' when bShouldStopOnSeparator; a value starting with '"' runs to the next
// '"' (or the end) and keeps its white space without the quotes. An empty value is a value.
// The typed forms return false, leaving the output as it was, when the match is missing or the
// text is not a whole number of that type (decimal, in range) or a finite real number.
struct FParse
{
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	// Copies at most MaxLen - 1 characters and a terminator.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator = true);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	// As Bool.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);

	// A switch "-Param" or "/Param", ignoring case, as a whole word: it starts the stream or follows
	// white space, and ends it or is followed by white space.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);

	// A value that is true/false, yes/no, on/off or 1/0, ignoring case.
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);

	// The next token after white space: a quoted string (quotes removed; with UseEscape a '\\'
	// takes the next character as it is) or the text up to white space (a quoted part in it is
	// kept whole, with its quotes). Advances Str past it; false when no token is left.
	static bool Token(const TCHAR*& Str, FString& Arg, bool UseEscape);
};
