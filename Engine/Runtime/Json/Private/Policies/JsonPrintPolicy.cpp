#include "Policies/JsonPrintPolicy.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

// Lays out the shortest round-trip digits as ECMAScript prints numbers, plain decimals while the
// decimal exponent is in [-7, 18) and exponent form outside; the bound above is lower than
// ECMAScript's 21 because the reader takes integers without exponent only while they fit 64 bits.
template<>
void TJsonPrintPolicy<TCHAR>::WriteDouble(FString* Stream, double Value)
{
	if (!std::isfinite(Value))
	{
		Stream->Append(TEXT("null"), 4);
		return;
	}

	// Scientific form "-d.ddde-xx": the digits and the exponent of the first one.
	char Scientific[32];
	const std::to_chars_result Result = std::to_chars(Scientific, Scientific + sizeof(Scientific), Value, std::chars_format::scientific);
	char* const End = Result.ptr;
	char Digits[20];
	int32 NumDigits = 0;
	const char* At = Scientific;
	const bool bNegative = *At == '-';
	if (bNegative)
	{
		++At;
	}
	for (; At < End && *At != 'e'; ++At)
	{
		if (*At != '.')
		{
			Digits[NumDigits++] = *At;
		}
	}
	// At is on the 'e'; a sign and at least two digits follow.
	const bool bNegativeExponent = At[1] == '-';
	int32 Exponent = 0;
	std::from_chars(At + 2, End, Exponent);
	Exponent = bNegativeExponent ? -Exponent : Exponent;

	TCHAR Text[40];
	int32 Len = 0;
	if (bNegative)
	{
		Text[Len++] = '-';
	}
	// Point: how many digits stand before the decimal point.
	const int32 Point = Exponent + 1;
	constexpr int32 MaxPoint = 18;
	if (NumDigits <= Point && Point <= MaxPoint)
	{
		for (int32 Index = 0; Index < NumDigits; ++Index)
		{
			Text[Len++] = Digits[Index];
		}
		for (int32 Index = NumDigits; Index < Point; ++Index)
		{
			Text[Len++] = '0';
		}
	}
	else if (0 < Point && Point <= MaxPoint)
	{
		for (int32 Index = 0; Index < NumDigits; ++Index)
		{
			if (Index == Point)
			{
				Text[Len++] = '.';
			}
			Text[Len++] = Digits[Index];
		}
	}
	else if (-6 < Point && Point <= 0)
	{
		Text[Len++] = '0';
		Text[Len++] = '.';
		for (int32 Index = Point; Index < 0; ++Index)
		{
			Text[Len++] = '0';
		}
		for (int32 Index = 0; Index < NumDigits; ++Index)
		{
			Text[Len++] = Digits[Index];
		}
	}
	else
	{
		Text[Len++] = Digits[0];
		if (NumDigits > 1)
		{
			Text[Len++] = '.';
			for (int32 Index = 1; Index < NumDigits; ++Index)
			{
				Text[Len++] = Digits[Index];
			}
		}
		Text[Len++] = 'e';
		Text[Len++] = Exponent < 0 ? '-' : '+';
		char ExponentText[8];
		const std::to_chars_result ExponentResult = std::to_chars(ExponentText, ExponentText + sizeof(ExponentText), std::abs(Exponent));
		for (const char* Char = ExponentText; Char < ExponentResult.ptr; ++Char)
		{
			Text[Len++] = *Char;
		}
	}
	Stream->Append(Text, Len);
}
