#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// The process's command line as one string, in the engine's form: the arguments joined by
// spaces, an argument holding white space quoted ("-Name=a b" becomes -Name="a b").
class FCommandLine
{
public:
	// Never null. Valid until the next Set or Append.
	static const TCHAR* Get();
	static bool Set(const TCHAR* NewCommandLine);
	// Adds the text as it is (callers start it with a space).
	static void Append(const TCHAR* AppendString);

	// The command line from main()'s UTF-8 arguments (ArgV[0], the program, left out), with
	// Prefix and Suffix (either may be null) before and after, space separated.
	static FString BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix);
};
