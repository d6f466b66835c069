/*
 * Reports facts about the host, user and process, and records URL launches. Machine name, user
 * names and executable folder are worked out on first use and kept in function statics, so their
 * pointers stay valid, while the working directory is read afresh on each call. LaunchURL opens
 * nothing: it adds the URL to a list guarded by a mutex, which GetLaunchedURLs copies.
 */
#include "HAL/PlatformProcess.h"
#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Misc/Char.h"

#include <chrono>
#include <cmath>
#include <limits.h>
#include <mutex>
#include <pwd.h>
#include <stdlib.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	FString FromUtf8(const std::string& Text)
	{
		FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	// Looks up the effective user, then tries the USER variable, and ends with an empty name if
	// both fail.
	std::string ReadUserName()
	{
		std::vector<char> Buffer(16384);
		passwd Entry;
		passwd* Found = nullptr;
		if (getpwuid_r(geteuid(), &Entry, Buffer.data(), Buffer.size(), &Found) == 0 && Found && Found->pw_name)
		{
			return Found->pw_name;
		}
		const char* FromEnv = getenv("USER");
		return FromEnv ? FromEnv : "";
	}

	FString WithTrailingSlash(FString Path)
	{
		if (!Path.EndsWith(TEXT("/")))
		{
			Path.AppendChar(TEXT('/'));
		}
		return Path;
	}
}

const TCHAR* FPlatformProcess::ComputerName()
{
	static const FString Name = []
	{
		// gethostname may leave a truncated name unterminated; zero filling and holding back one
		// byte keep a terminator at the end.
		char Host[HOST_NAME_MAX + 1] = {};
		if (gethostname(Host, sizeof(Host) - 1) != 0)
		{
			return FString();
		}
		return FromUtf8(Host);
	}();
	return *Name;
}

const TCHAR* FPlatformProcess::UserName(bool bOnlyAlphaNumeric)
{
	static const FString Full = FromUtf8(ReadUserName());
	static const FString AlphaNumeric = []
	{
		FString Result;
		for (const TCHAR Char : Full)
		{
			if (FChar::IsAlnum(Char))
			{
				Result.AppendChar(Char);
			}
		}
		return Result;
	}();
	return bOnlyAlphaNumeric ? *AlphaNumeric : *Full;
}

const TCHAR* FPlatformProcess::BaseDir()
{
	static const FString Dir = []
	{
		std::string Path(PATH_MAX, '\0');
		const ssize_t Length = readlink("/proc/self/exe", Path.data(), Path.size());
		// readlink neither terminates nor reports truncation, so a result that fills the buffer
		// counts as a failure.
		if (Length <= 0 || static_cast<size_t>(Length) >= Path.size())
		{
			return FString(TEXT("./"));
		}
		Path.resize(static_cast<size_t>(Length));
		// Keeps the last slash: "/opt/app/bin" becomes "/opt/app/".
		Path.resize(Path.rfind('/') + 1);
		return FromUtf8(Path);
	}();
	return *Dir;
}

const TCHAR* FPlatformProcess::GetCurrentWorkingDirectory()
{
	// Each thread has its own string, so the returned pointer holds until that thread calls again.
	thread_local FString Dir;
	std::string Path(PATH_MAX, '\0');
	Dir = getcwd(Path.data(), Path.size()) ? WithTrailingSlash(FromUtf8(Path.c_str())) : FString(TEXT("./"));
	return *Dir;
}

void FPlatformProcess::Sleep(float Seconds)
{
	// Longer waits are a caller's error; the bound keeps the duration conversion defined.
	constexpr float MaxSeconds = 1e6f;
	if (Seconds > 0.0f && std::isfinite(Seconds))
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds < MaxSeconds ? Seconds : MaxSeconds));
	}
}

namespace
{
	std::mutex LaunchedMutex;
	TArray<FString> Launched;
}

void FPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	if (Error)
	{
		Error->Empty();
	}
	if (URL)
	{
		std::lock_guard<std::mutex> Lock(LaunchedMutex);
		Launched.Add(URL);
	}
}

TArray<FString> FPlatformProcess::GetLaunchedURLs()
{
	std::lock_guard<std::mutex> Lock(LaunchedMutex);
	// The copy is made before the lock is released.
	return Launched;
}
