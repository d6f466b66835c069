#include "Engine/EngineBaseTypes.h"

namespace
{
// The key of "Key=Value" or of a bare "Key".
FString OptionKey(const FString& Option)
{
	FString Key;
	return Option.Split(TEXT("="), &Key, nullptr) ? Key : Option;
}
}

FURL::FURL(const FString& InText)
{
	TArray<FString> Parts;
	InText.ParseIntoArray(Parts, TEXT("?"), false);
	if (Parts.Num() == 0)
	{
		return;
	}
	Map = Parts[0].TrimStartAndEnd();
	for (int32 Index = 1; Index < Parts.Num(); ++Index)
	{
		if (!Parts[Index].IsEmpty())
		{
			Op.Add(Parts[Index]);
		}
	}
}

bool FURL::HasOption(const TCHAR* Test) const
{
	const FString Wanted = OptionKey(FString(Test));
	for (const FString& Option : Op)
	{
		if (OptionKey(Option) == Wanted)
		{
			return true;
		}
	}
	return false;
}

const TCHAR* FURL::GetOption(const TCHAR* Match, const TCHAR* Default) const
{
	FString Key(Match);
	const bool bWithValue = Key.EndsWith(TEXT("="));
	if (bWithValue)
	{
		Key = Key.Left(Key.Len() - 1);
	}
	for (const FString& Option : Op)
	{
		FString OptKey;
		const bool bHasValue = Option.Split(TEXT("="), &OptKey, nullptr);
		if (bHasValue == bWithValue && (bHasValue ? OptKey : Option) == Key)
		{
			return *Option + (bWithValue ? Key.Len() + 1 : Option.Len());
		}
	}
	return Default;
}

void FURL::AddOption(const TCHAR* Option)
{
	const FString Key = OptionKey(FString(Option));
	const int32 Index = Op.IndexOfByPredicate([&Key](const FString& Existing) { return OptionKey(Existing) == Key; });
	if (Index != INDEX_NONE)
	{
		Op[Index] = Option;
	}
	else
	{
		Op.Add(FString(Option));
	}
}

FString FURL::OptionsString() const
{
	FString Result;
	for (const FString& Option : Op)
	{
		Result += TEXT("?");
		Result += Option;
	}
	return Result;
}

FString FURL::ToString() const { return Map + OptionsString(); }
