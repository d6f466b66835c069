#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// How a JSON writer puts characters and numbers into its output text.
template<class CharType>
struct TJsonPrintPolicy
{
	static void WriteChar(FString* Stream, CharType Char) { Stream->AppendChar(Char); }
	static void WriteString(FString* Stream, const FString& String) { Stream->Append(String); }

	// The shortest text that reads back as Value: "3", "-12", "0.05", "1e-7", "1e+18" (exponent
	// form below 1e-6 and from 1e18 on); null for a value that is not finite, which JSON cannot hold.
	static void WriteDouble(FString* Stream, double Value);
};

template<>
void TJsonPrintPolicy<TCHAR>::WriteDouble(FString* Stream, double Value);
