#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

// Plain names: texts that may become a file, folder, key or asset name as they are, because they
// hold nothing a path or an object path gives meaning to.
struct FPlainName
{
	// Name has 1 to MaxLength characters, each an ASCII letter, a digit, '_' or one of the
	// characters of AlsoAllowed.
	static bool IsValid(const FString& Name, int32 MaxLength, const TCHAR* AlsoAllowed = TEXT(""));
};
