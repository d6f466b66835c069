#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Whole-text conversions for values read from outside (command line, config files, console
// variables): the text must be exactly one number or word, nothing before or after it.
namespace StrictParse
{
	// Decimal digits with an optional sign, within the type's range.
	bool WholeNumber(const FString& Text, int32& Out);
	bool WholeNumber(const FString& Text, uint32& Out);
	bool WholeNumber(const FString& Text, int64& Out);
	// A finite decimal real number ("1", "-0.5", "2.5e3"), within the type's range.
	bool RealNumber(const FString& Text, float& Out);
	bool RealNumber(const FString& Text, double& Out);
	// true/false, yes/no, on/off, 1/0, ignoring case.
	bool BoolWord(const FString& Text, bool& Out);

	// The shortest text that RealNumber reads back as the same value.
	FString FormatReal(float Value);
	FString FormatReal(double Value);
}
