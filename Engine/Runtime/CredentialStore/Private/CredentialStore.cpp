#include "CredentialStore.h"

#include "CredentialFile.h"
#include "HAL/PlatformMisc.h"
#include "Misc/App.h"
#include "Misc/PlainName.h"
#include "SecretService.h"

#include <string>

namespace
{
	constexpr int32 MaxKeyLength = 64;

	FString& TestFolder()
	{
		static FString Folder;
		return Folder;
	}

	// A key becomes a file name, so only plain names are allowed.
	bool IsValidKey(const FString& Key)
	{
		return FPlainName::IsValid(Key, MaxKeyLength, TEXT(".-")) && Key[0] != u'.';
	}

	std::string ToUtf8(const FString& Text)
	{
		const FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), static_cast<size_t>(Converted.Length()));
	}

	// $XDG_CONFIG_HOME when it is absolute, else $HOME/.config; then the project's folder.
	std::string DefaultFolder()
	{
		FString Base = FPlatformMisc::GetEnvironmentVariable(TEXT("XDG_CONFIG_HOME"));
		if (!Base.StartsWith(TEXT("/")))
		{
			const FString Home = FPlatformMisc::GetEnvironmentVariable(TEXT("HOME"));
			if (!Home.StartsWith(TEXT("/")))
			{
				return std::string();
			}
			Base = Home + TEXT("/.config");
		}
		return ToUtf8(Base + TEXT("/") + FApp::GetProjectName() + TEXT("/Credentials"));
	}

	bool UseSecretService()
	{
		return TestFolder().IsEmpty() && FSecretService::IsAvailable();
	}

	FCredentialFile GetFile()
	{
		return FCredentialFile(TestFolder().IsEmpty() ? DefaultFolder() : ToUtf8(TestFolder()));
	}
}

bool FCredentialStore::Write(const FString& Key, const FString& Secret)
{
	if (!IsValidKey(Key))
	{
		return false;
	}
	const std::string Utf8Key = ToUtf8(Key);
	const std::string Utf8Secret = ToUtf8(Secret);
	return UseSecretService() ? FSecretService::Write(Utf8Key, Utf8Secret) : GetFile().Write(Utf8Key, Utf8Secret);
}

bool FCredentialStore::Read(const FString& Key, FString& OutSecret)
{
	if (!IsValidKey(Key))
	{
		return false;
	}
	const std::string Utf8Key = ToUtf8(Key);
	std::string Utf8Secret;
	const bool bFound = UseSecretService() ? FSecretService::Read(Utf8Key, Utf8Secret) : GetFile().Read(Utf8Key, Utf8Secret);
	if (!bFound)
	{
		return false;
	}
	const FUTF8ToTCHAR Converted(Utf8Secret.data(), static_cast<int32>(Utf8Secret.size()));
	OutSecret = FString(Converted.Length(), Converted.Get());
	return true;
}

bool FCredentialStore::Delete(const FString& Key)
{
	if (!IsValidKey(Key))
	{
		return false;
	}
	const std::string Utf8Key = ToUtf8(Key);
	return UseSecretService() ? FSecretService::Delete(Utf8Key) : GetFile().Delete(Utf8Key);
}

void FCredentialStore::SetTestFolder(const FString& Folder)
{
	TestFolder() = Folder;
}
