/*
 * Keeps one process-wide command line string and builds such a string from an argument vector.
 * Building only returns the text; the caller has to store it before the getter can return it.
 */
#include "Misc/CommandLine.h"
#include "Containers/StringConv.h"
#include "Misc/Char.h"

namespace
{
	FString& CommandLine()
	{
		// Function-local, so other static initialisers can use it whatever order they run in.
		static FString Text;
		return Text;
	}

	bool HasWhitespace(const FString& Text)
	{
		for (const TCHAR Char : Text)
		{
			if (FChar::IsWhitespace(Char))
			{
				return true;
			}
		}
		return false;
	}

	void AppendPart(FString& Result, const FString& Part)
	{
		if (!Result.IsEmpty())
		{
			Result.AppendChar(TEXT(' '));
		}
		Result += Part;
	}
}

const TCHAR* FCommandLine::Get()
{
	return *CommandLine();
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	CommandLine() = FString(NewCommandLine);
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	CommandLine() += FString(AppendString);
}

FString FCommandLine::BuildFromArgV(const TCHAR* Prefix, int32 ArgC, const char* const* ArgV, const TCHAR* Suffix)
{
	FString Result(Prefix);
	// Index 0, by convention the program name, is skipped.
	for (int32 Index = 1; ArgV && Index < ArgC; ++Index)
	{
		if (!ArgV[Index])
		{
			continue;
		}
		FString Argument(FUTF8ToTCHAR(ArgV[Index]).Get());
		if (HasWhitespace(Argument))
		{
			FString Name;
			FString Value;
			// Quotes go round the value alone, so -Name=My Game becomes -Name="My Game"; without
			// an equals sign the whole argument is quoted.
			if (Argument.Split(TEXT("="), &Name, &Value, ESearchCase::CaseSensitive))
			{
				Argument = Name + TEXT("=\"") + Value + TEXT("\"");
			}
			else
			{
				Argument = FString(TEXT("\"")) + Argument + TEXT("\"");
			}
		}
		AppendPart(Result, Argument);
	}
	if (Suffix && *Suffix)
	{
		AppendPart(Result, FString(Suffix));
	}
	return Result;
}
