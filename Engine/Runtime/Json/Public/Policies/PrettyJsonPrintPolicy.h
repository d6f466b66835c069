#pragma once

#include "Policies/JsonPrintPolicy.h"

// Output for people: one field or nested value per line, indented with tabs, a space after ':'
// and inside arrays of numbers, booleans and nulls ("[ 1, 2 ]").
template<class CharType>
struct TPrettyJsonPrintPolicy : public TJsonPrintPolicy<CharType>
{
	static void WriteLineTerminator(FString* Stream) { Stream->AppendChar(CharType('\n')); }

	static void WriteTabs(FString* Stream, int32 Count)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Stream->AppendChar(CharType('\t'));
		}
	}

	static void WriteSpace(FString* Stream) { Stream->AppendChar(CharType(' ')); }
};
