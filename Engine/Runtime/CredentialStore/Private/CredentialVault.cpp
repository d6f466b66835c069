/*
 * Keeps the preferred backend and the files in step: a file copy is removed only after the
 * preferred backend has accepted the secret, so a failed move loses nothing.
 */
#include "CredentialVault.h"

bool FCredentialVault::Write(const std::string& Key, const std::string& Secret)
{
	if (Preferred && Preferred->Write(Key, Secret))
	{
		// An older file copy would otherwise be read first.
		Files.Delete(Key);
		return true;
	}
	return Files.Write(Key, Secret);
}

bool FCredentialVault::Read(const std::string& Key, std::string& OutSecret)
{
	std::string Secret;
	if (Files.Read(Key, Secret))
	{
		if (Preferred && Preferred->Write(Key, Secret))
		{
			Files.Delete(Key);
		}
		OutSecret = std::move(Secret);
		return true;
	}
	return Preferred && Preferred->Read(Key, OutSecret);
}

bool FCredentialVault::Delete(const std::string& Key)
{
	const bool bPreferredClear = !Preferred || Preferred->Delete(Key);
	// Runs even when the preferred delete failed; joining both calls with && would skip it.
	const bool bFilesClear = Files.Delete(Key);
	return bPreferredClear && bFilesClear;
}
