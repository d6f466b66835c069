#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh folder under $TMPDIR (or /tmp) for one test, removed with its contents afterwards
// (links inside are removed, never followed).
class FScopedTempDir
{
public:
	FScopedTempDir()
	{
		const char* Base = std::getenv("TMPDIR");
		std::string Pattern = std::string(Base && *Base ? Base : "/tmp") + "/qirn-test-XXXXXX";
		if (mkdtemp(Pattern.data()))
		{
			Dir = Pattern + "/";
		}
	}
	~FScopedTempDir()
	{
		if (!Dir.empty())
		{
			std::error_code Ignored;
			std::filesystem::remove_all(Dir, Ignored);
		}
	}

	FScopedTempDir(const FScopedTempDir&) = delete;
	FScopedTempDir& operator=(const FScopedTempDir&) = delete;

	// Ends with '/'; empty when the folder could not be made.
	FString Get() const { return FString(UTF8_TO_TCHAR(Dir.c_str())); }
	FString operator/(const TCHAR* Name) const { return Get() + Name; }
	// The same folder as UTF-8, for tests that work with standard paths.
	const std::string& Path() const { return Dir; }

private:
	std::string Dir;
};
