// The command line from any arguments (the input split at NUL bytes, as main() receives them),
// then the switches, values and tokens the game and engine read, and a travel URL.
#include "Engine/EngineBaseTypes.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "UObject/NameTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	std::vector<std::string> Arguments(1, "game");
	Arguments.emplace_back();
	for (size_t Index = 0; Index < Size; ++Index)
	{
		if (Data[Index] == 0)
		{
			Arguments.emplace_back();
		}
		else
		{
			Arguments.back().push_back(static_cast<char>(Data[Index]));
		}
	}
	std::vector<const char*> ArgV;
	for (const std::string& Argument : Arguments)
	{
		ArgV.push_back(Argument.c_str());
	}
	const FString Line = FCommandLine::BuildFromArgV(nullptr, static_cast<int32>(ArgV.size()), ArgV.data(), TEXT("-Suffix"));
	check(FCommandLine::Set(*Line));
	const TCHAR* Stream = FCommandLine::Get();

	FString Text;
	TCHAR Buffer[8];
	int32 Int32 = 0;
	uint32 UInt32 = 0;
	int64 Int64 = 0;
	float Float = 0.0f;
	double Double = 0.0;
	bool bOn = false;
	FName Name;
	FParse::Value(Stream, TEXT("QIRNSite="), Text);
	FParse::Value(Stream, TEXT("QIRNUser="), Text, false);
	FParse::Value(Stream, TEXT("QIRNPass="), Text, false);
	FParse::Value(Stream, TEXT("Map="), Buffer, 8);
	FParse::Value(Stream, TEXT("Frames="), Int32);
	FParse::Value(Stream, TEXT("Port="), UInt32);
	FParse::Value(Stream, TEXT("Seed="), Int64);
	FParse::Value(Stream, TEXT("Seconds="), Float);
	FParse::Value(Stream, TEXT("Scale="), Double);
	FParse::Value(Stream, TEXT("Log="), bOn);
	FParse::Value(Stream, TEXT("Name="), Name);
	FParse::Bool(Stream, TEXT("Vsync="), bOn);
	FParse::Param(Stream, TEXT("Unpaced"));
	FParse::Param(Stream, TEXT("AudioLog"));
	FParse::Param(Stream, TEXT("Suffix"));

	// Every token, each taking at least one character, so the walk ends.
	for (const bool bEscape : {false, true})
	{
		const TCHAR* At = Stream;
		const TCHAR* Before = At;
		FString Token;
		while (FParse::Token(At, Token, bEscape))
		{
			check(At > Before && At <= Stream + Line.Len());
			Before = At;
		}
	}

	const FURL Url(Line);
	Url.HasOption(TEXT("listen"));
	Url.GetOption(TEXT("game="), nullptr);
	return 0;
}
