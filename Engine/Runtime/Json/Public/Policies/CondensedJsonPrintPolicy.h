/*
 * Supplies empty line, tab and space functions; characters, strings and numbers come from the base
 * policy.
 */
#pragma once

#include "Policies/JsonPrintPolicy.h"

// Output without any white space.
template<class CharType>
struct TCondensedJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FString* Stream) {}
	static void WriteTabs(FString* Stream, int32 Count) {}
	static void WriteSpace(FString* Stream) {}
};
