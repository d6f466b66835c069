#pragma once

#include "CoreTypes.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

#include <cstdlib>
#include <string>

// A fresh folder under $TMPDIR (or /tmp) for one test, removed with its contents afterwards.
class FScopedTempDir
{
public:
	FScopedTempDir()
	{
		const char* Base = std::getenv("TMPDIR");
		std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/qirn-test-XXXXXX";
		if (mkdtemp(Pattern.data()))
		{
			Path = FString(UTF8_TO_TCHAR(Pattern.c_str())) + TEXT("/");
		}
	}
	~FScopedTempDir()
	{
		if (!Path.IsEmpty())
		{
			IFileManager::Get().DeleteDirectory(*Path, false, true);
		}
	}

	FScopedTempDir(const FScopedTempDir&) = delete;
	FScopedTempDir& operator=(const FScopedTempDir&) = delete;

	// Ends with '/'; empty when the folder could not be made.
	const FString& Get() const { return Path; }
	FString operator/(const TCHAR* Name) const { return Path + Name; }

private:
	FString Path;
};
