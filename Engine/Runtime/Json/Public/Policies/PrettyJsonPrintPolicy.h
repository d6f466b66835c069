#pragma once

#include "Policies/JsonPrintPolicy.h"

// Output for people: one field per line, indented with tabs, a space after ':'. Numbers, booleans
// and nulls stay on their array's line ("[ 1, 2 ]"); strings, arrays and objects in an array take
// a line each; the brace of an object under a name opens on the line after the name.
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
