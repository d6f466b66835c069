/*
 * Splits text such as "Map?Name=Bob?Flag" or "host:7777?Flag" into an address and options, and
 * joins them again. A filled Host means a server; otherwise the address is kept in Map. Options
 * stay whole in Op and are matched by the key that OptionKey cuts out.
 */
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
	// Empty pieces are kept, so Parts[0] is the address even in "?Flag", where it is empty.
	InText.ParseIntoArray(Parts, TEXT("?"), false);
	if (Parts.Num() == 0)
	{
		return;
	}
	const FString Address = Parts[0].TrimStartAndEnd();
	// "host", "host:port", "[host]" or "[host]:port" address a server; anything else is a map.
	FString PortText;
	if (Address.StartsWith(TEXT("[")) && Address.Contains(TEXT("]")))
	{
		const int32 Close = Address.Find(TEXT("]"));
		// For "[a:b]:7777" Close is 4, giving the host "a:b" and the port text ":7777". Other text
		// after the bracket makes it all a map.
		Host = Address.Mid(1, Close - 1);
		PortText = Address.Mid(Close + 1);
		if (!PortText.IsEmpty() && !PortText.StartsWith(TEXT(":")))
		{
			Host.Empty();
			PortText.Empty();
		}
		PortText = PortText.Mid(PortText.IsEmpty() ? 0 : 1);
	}
	else if (!Address.Contains(TEXT("/")) && (Address.Contains(TEXT(".")) || Address.Contains(TEXT(":"))))
	{
		if (!Address.Split(TEXT(":"), &Host, &PortText, ESearchCase::IgnoreCase, ESearchDir::FromEnd))
		{
			Host = Address;
		}
	}
	if (!Host.IsEmpty())
	{
		// Five digits at most keep Atoi from overflowing; 70000 then fails the range check. Port 0
		// means none.
		bool bDigits = !PortText.IsEmpty() && PortText.Len() <= 5;
		for (TCHAR Char : PortText)
		{
			bDigits &= Char >= TEXT('0') && Char <= TEXT('9');
		}
		const int32 Value = bDigits ? FCString::Atoi(*PortText) : 0;
		Port = Value > 0 && Value < 65536 ? Value : 0;
	}
	else
	{
		Map = Address;
	}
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
			// "Name=" finds "Name=Bob" and skips 5 characters to "Bob"; a bare key yields an empty
			// string. The pointer leads into Op, so it lasts only until the options change.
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
		// Replacing in place keeps the order of the options.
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

FString FURL::ToString() const
{
	if (Host.IsEmpty())
	{
		return Map + OptionsString();
	}
	// Brackets keep a host's own colons apart from the port's when the text is parsed again.
	const FString Address = Host.Contains(TEXT(":")) ? TEXT("[") + Host + TEXT("]") : Host;
	return (Port > 0 ? FString::Printf(TEXT("%s:%d"), *Address, Port) : Address) + OptionsString();
}
