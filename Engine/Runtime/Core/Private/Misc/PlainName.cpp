/*
 * Accepts a name of 1 to MaxLength characters when each is a letter, digit, underscore or listed
 * in AlsoAllowed; a null or empty list adds nothing, and the first other character rejects the
 * name.
 */
#include "Misc/PlainName.h"

#include "Misc/Char.h"

bool FPlainName::IsValid(const FString& Name, int32 MaxLength, const TCHAR* AlsoAllowed)
{
	if (Name.IsEmpty() || Name.Len() > MaxLength)
	{
		return false;
	}
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		const TCHAR C = Name[Index];
		// ASCII only: plain names go into paths, addresses and file names.
		if (FChar::IsUpper(C) || FChar::IsLower(C) || FChar::IsDigit(C) || C == TEXT('_'))
		{
			continue;
		}
		bool bAllowed = false;
		for (const TCHAR* Extra = AlsoAllowed; Extra && *Extra && !bAllowed; ++Extra)
		{
			bAllowed = *Extra == C;
		}
		if (!bAllowed)
		{
			return false;
		}
	}
	return true;
}
