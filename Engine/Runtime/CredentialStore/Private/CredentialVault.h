#pragma once

#include "CredentialBackend.h"

#include <string>

// Secrets in the preferred backend (the secret service) when there is one, with the files as the
// fallback. A file copy is only ever written while the preferred backend fails, so it is the
// newer one: a read finds it first, moves it to the preferred backend and removes the file.
class FCredentialVault
{
public:
	// Preferred may be null: then the files alone keep the secrets.
	FCredentialVault(ICredentialBackend* InPreferred, ICredentialBackend& InFiles) : Preferred(InPreferred), Files(InFiles) {}

	bool Write(const std::string& Key, const std::string& Secret);
	bool Read(const std::string& Key, std::string& OutSecret);
	// Deletes from both, so a copy left in either is gone.
	bool Delete(const std::string& Key);

private:
	ICredentialBackend* Preferred;
	ICredentialBackend& Files;
};
