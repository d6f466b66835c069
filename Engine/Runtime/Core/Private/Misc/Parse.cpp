/*
 * Finds keyed values, switches and tokens in command-line style text. The Value overloads all end
 * in the string version, which locates the key with FindMatch and copies the text after it; the
 * typed ones then convert that text. Key and switch searches ignore case and skip quoted text.
 * Token instead consumes its input, moving the caller's pointer forward.
 */
#include "Misc/Parse.h"
#include "Misc/Char.h"
#include "Misc/CString.h"
#include "Misc/StrictParse.h"
#include "UObject/NameTypes.h"

namespace
{
	// The start of Match in Stream, ignoring case, at the start or after a character that is not a
	// letter or digit, and outside quoted text; null when there is none.
	const TCHAR* FindMatch(const TCHAR* Stream, const TCHAR* Match)
	{
		const int32 MatchLen = FCString::Strlen(Match);
		if (!Stream || MatchLen == 0)
		{
			return nullptr;
		}
		bool bInQuotes = false;
		for (const TCHAR* At = Stream; *At; ++At)
		{
			// A quote only toggles the state and is never compared, so a Match that begins with a
			// quote is not found.
			if (*At == TEXT('"'))
			{
				bInQuotes = !bInQuotes;
			}
			else if (!bInQuotes && (At == Stream || !FChar::IsAlnum(At[-1])) && FCString::Strnicmp(At, Match, MatchLen) == 0)
			{
				return At;
			}
		}
		return nullptr;
	}

	bool StopsValue(TCHAR Char, bool bShouldStopOnSeparator)
	{
		// The terminator counts as a stop, so scanning loops need no end test of their own.
		return Char == 0 || FChar::IsWhitespace(Char) || (bShouldStopOnSeparator && (Char == TEXT(',') || Char == TEXT(')')));
	}

	template<typename T>
	bool TypedValue(const TCHAR* Stream, const TCHAR* Match, T& Out, bool (*Convert)(const FString&, T&))
	{
		FString Text;
		return FParse::Value(Stream, Match, Text) && Convert(Text, Out);
	}
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Found = FindMatch(Stream, Match);
	if (!Found)
	{
		return false;
	}
	// Match has to include the equals sign: "Port=" on -Port=80 gives 80, while "Port" gives =80.
	const TCHAR* Start = Found + FCString::Strlen(Match);
	const TCHAR* End = Start;
	// A quoted value runs to the next quote, spaces and separators included, or to the end of the
	// stream if none follows.
	if (*Start == TEXT('"'))
	{
		++Start;
		End = Start;
		while (*End && *End != TEXT('"'))
		{
			++End;
		}
	}
	else
	{
		while (!StopsValue(*End, bShouldStopOnSeparator))
		{
			++End;
		}
	}
	// The value may be empty; the result is still true because the key was there.
	Value = FString(static_cast<int32>(End - Start), Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator)
{
	FString Text;
	if (!Value || MaxLen <= 0 || !FParse::Value(Stream, Match, Text, bShouldStopOnSeparator))
	{
		return false;
	}
	// Longer text is cut and still reported as found: with MaxLen 4, "abcdef" becomes "abc".
	const int32 Count = Text.Len() < MaxLen - 1 ? Text.Len() : MaxLen - 1;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Value[Index] = Text[Index];
	}
	Value[Count] = 0;
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return TypedValue<int32>(Stream, Match, Value, &StrictParse::WholeNumber);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	return TypedValue<uint32>(Stream, Match, Value, &StrictParse::WholeNumber);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return TypedValue<int64>(Stream, Match, Value, &StrictParse::WholeNumber);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	return TypedValue<float>(Stream, Match, Value, &StrictParse::RealNumber);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	return TypedValue<double>(Stream, Match, Value, &StrictParse::RealNumber);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	return Bool(Stream, Match, OnOff);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	const int32 ParamLen = FCString::Strlen(Param);
	if (!Stream || ParamLen == 0)
	{
		return false;
	}
	bool bInQuotes = false;
	// The switch has to stand alone between whitespace or the ends of the stream: for log, -log
	// and /LOG match, but -logfile and x-log do not.
	for (const TCHAR* At = Stream; *At; ++At)
	{
		if (*At == TEXT('"'))
		{
			bInQuotes = !bInQuotes;
		}
		else if (!bInQuotes && (*At == TEXT('-') || *At == TEXT('/')) && (At == Stream || FChar::IsWhitespace(At[-1])) &&
		         FCString::Strnicmp(At + 1, Param, ParamLen) == 0 && (At[1 + ParamLen] == 0 || FChar::IsWhitespace(At[1 + ParamLen])))
		{
			return true;
		}
	}
	return false;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	return TypedValue<bool>(Stream, Match, OnOff, &StrictParse::BoolWord);
}

// Str is left just after the token, so repeated calls walk through the text. An empty quoted token
// also returns false, just as the end of the text does.
bool FParse::Token(const TCHAR*& Str, FString& Arg, bool UseEscape)
{
	FString Result;
	if (!Str)
	{
		return false;
	}
	while (FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	if (*Str == TEXT('"'))
	{
		// A token that starts with a quote loses its outer quotes. With UseEscape the backslash is
		// dropped and the next character taken literally, so \" does not end the token.
		++Str;
		while (*Str && *Str != TEXT('"'))
		{
			TCHAR Char = *Str++;
			if (Char == TEXT('\\') && UseEscape)
			{
				Char = *Str;
				// A backslash at the very end is dropped, and Str stays on the terminator instead
				// of stepping past it.
				if (!Char)
				{
					break;
				}
				++Str;
			}
			Result.AppendChar(Char);
		}
		if (*Str == TEXT('"'))
		{
			++Str;
		}
	}
	else
	{
		// Quotes inside such a token are kept and only stop whitespace from ending it, so
		// -Name="My Game" is one token.
		bool bInQuote = false;
		while (*Str && (bInQuote || !FChar::IsWhitespace(*Str)))
		{
			const TCHAR Char = *Str++;
			// Unlike the branch above, this keeps the backslash; copying both characters at once
			// stops an escaped quote from toggling bInQuote.
			if (Char == TEXT('\\') && UseEscape && bInQuote && *Str)
			{
				Result.AppendChar(Char);
				Result.AppendChar(*Str++);
				continue;
			}
			if (Char == TEXT('"'))
			{
				bInQuote = !bInQuote;
			}
			Result.AppendChar(Char);
		}
	}
	// Arg is overwritten even when the token is empty; only a null Str leaves it alone.
	Arg = Result;
	return !Result.IsEmpty();
}
