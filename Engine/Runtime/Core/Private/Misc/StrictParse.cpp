/*
 * Turns whole texts into numbers or booleans and formats reals back. Numbers are first narrowed to
 * ASCII and then read by std::from_chars, which ignores the locale and skips no spaces. The output
 * argument is written only on success, so a caller's default survives a failure.
 */
#include "Misc/StrictParse.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace
{
	// The text as ASCII, without a leading '+'; false for other characters.
	bool ToAscii(const FString& Text, bool bAllowPlus, std::string& Out)
	{
		// from_chars takes no '+', so one is dropped here. A lone "+" and "+-5" keep theirs and
		// are therefore rejected later.
		const int32 Start = bAllowPlus && Text.Len() > 1 && Text[0] == TEXT('+') && Text[1] != TEXT('-') ? 1 : 0;
		Out.clear();
		for (int32 Index = Start; Index < Text.Len(); ++Index)
		{
			if (Text[Index] >= 0x80)
			{
				return false;
			}
			Out.push_back(static_cast<char>(Text[Index]));
		}
		return !Out.empty();
	}

	// For unsigned types from_chars accepts no minus sign, so "-1" fails instead of wrapping
	// around.
	template<typename T>
	bool ParseInteger(const FString& Text, T& Out)
	{
		std::string Ascii;
		if (!ToAscii(Text, true, Ascii))
		{
			return false;
		}
		T Value{};
		const char* End = Ascii.data() + Ascii.size();
		const std::from_chars_result Result = std::from_chars(Ascii.data(), End, Value, 10);
		// Fails on overflow as well as on leftovers: "12x" stops at 'x', before End.
		if (Result.ec != std::errc() || Result.ptr != End)
		{
			return false;
		}
		Out = Value;
		return true;
	}

	template<typename T>
	bool ParseReal(const FString& Text, T& Out)
	{
		std::string Ascii;
		if (!ToAscii(Text, true, Ascii))
		{
			return false;
		}
		T Value{};
		const char* End = Ascii.data() + Ascii.size();
		const std::from_chars_result Result = std::from_chars(Ascii.data(), End, Value, std::chars_format::general);
		// from_chars also reads "inf" and "nan", which the isfinite test turns away.
		if (Result.ec != std::errc() || Result.ptr != End || !std::isfinite(Value))
		{
			return false;
		}
		Out = Value;
		return true;
	}

	template<typename T>
	FString Format(T Value)
	{
		char Buffer[64];
		// Without a precision, to_chars writes the shortest text that reads back exactly, which
		// fits in 64 characters.
		const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
		return FString(std::string(Buffer, Result.ptr).c_str());
	}
}

bool StrictParse::WholeNumber(const FString& Text, int32& Out) { return ParseInteger(Text, Out); }
bool StrictParse::WholeNumber(const FString& Text, uint32& Out) { return ParseInteger(Text, Out); }
bool StrictParse::WholeNumber(const FString& Text, int64& Out) { return ParseInteger(Text, Out); }
bool StrictParse::RealNumber(const FString& Text, float& Out) { return ParseReal(Text, Out); }
bool StrictParse::RealNumber(const FString& Text, double& Out) { return ParseReal(Text, Out); }

bool StrictParse::BoolWord(const FString& Text, bool& Out)
{
	if (Text == TEXT("true") || Text == TEXT("yes") || Text == TEXT("on") || Text == TEXT("1"))
	{
		Out = true;
		return true;
	}
	if (Text == TEXT("false") || Text == TEXT("no") || Text == TEXT("off") || Text == TEXT("0"))
	{
		Out = false;
		return true;
	}
	return false;
}

FString StrictParse::FormatReal(float Value) { return Format(Value); }
FString StrictParse::FormatReal(double Value) { return Format(Value); }
