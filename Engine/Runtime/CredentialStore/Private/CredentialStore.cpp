/*
 * Checks and converts keys and secrets, then runs each request on a vault built for that one call.
 * Write, Read and Delete share the same path: IsValidKey, ToUtf8, then WithVault, which picks the
 * backends. The two test folders are process-wide state that WithVault looks at on each call, so
 * SetTestFolder takes effect from the next request.
 */
#include "CredentialStore.h"

#include "CredentialFile.h"
#include "CredentialVault.h"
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

	FString& TestServiceFolder()
	{
		static FString Folder;
		return Folder;
	}

	// A key becomes a file name, so only plain names are allowed.
	bool IsValidKey(const FString& Key)
	{
		// The first character is looked at only after the name was accepted. A leading dot is kept
		// for the temporary files of FCredentialFile.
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
				// With an empty folder FCredentialFile fails reads and writes, and treats a delete
				// as done.
				return std::string();
			}
			Base = Home + TEXT("/.config");
		}
		// With XDG_CONFIG_HOME unset and HOME "/home/u", this gives "/home/u/.config/<project
		// name>/Credentials".
		return ToUtf8(Base + TEXT("/") + FApp::GetProjectName() + TEXT("/Credentials"));
	}

	// Runs Action on the store of this run: the secret service (when it answers) over the files,
	// or under the test hook the test's folders.
	template<typename ActionType>
	bool WithVault(ActionType&& Action)
	{
		if (!TestFolder().IsEmpty())
		{
			FCredentialFile Files(ToUtf8(TestFolder()));
			FCredentialFile Service(ToUtf8(TestServiceFolder()));
			FCredentialVault Vault(TestServiceFolder().IsEmpty() ? nullptr : &Service, Files);
			return Action(Vault);
		}
		FCredentialFile Files(DefaultFolder());
		FCredentialVault Vault(FSecretService::IsAvailable() ? &FSecretService::Get() : nullptr, Files);
		return Action(Vault);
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
	return WithVault([&](FCredentialVault& Vault) { return Vault.Write(Utf8Key, Utf8Secret); });
}

bool FCredentialStore::Read(const FString& Key, FString& OutSecret)
{
	if (!IsValidKey(Key))
	{
		return false;
	}
	const std::string Utf8Key = ToUtf8(Key);
	std::string Utf8Secret;
	// OutSecret is assigned only after a successful read, so a failure leaves the caller's value
	// as it was.
	if (!WithVault([&](FCredentialVault& Vault) { return Vault.Read(Utf8Key, Utf8Secret); }))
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
	return WithVault([&](FCredentialVault& Vault) { return Vault.Delete(Utf8Key); });
}

void FCredentialStore::SetTestFolder(const FString& Folder, const FString& ServiceFolder)
{
	TestFolder() = Folder;
	TestServiceFolder() = ServiceFolder;
}
