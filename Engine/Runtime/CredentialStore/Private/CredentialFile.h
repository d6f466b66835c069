#pragma once

#include "CredentialBackend.h"

#include <string>

// Secrets as files of one folder: mode 0600 in a 0700 folder of the user, replaced through a
// temporary file and a rename, opened without following links. A file is refused when another
// user owns it or others may read it; the folder is refused when another user owns it, and set
// to 0700 when it is the user's with any other mode.
class FCredentialFile : public ICredentialBackend
{
public:
	explicit FCredentialFile(std::string InFolder) : Folder(std::move(InFolder)) {}

	bool Write(const std::string& Key, const std::string& Secret) override;
	bool Read(const std::string& Key, std::string& OutSecret) override;
	bool Delete(const std::string& Key) override;

private:
	// Opens the folder, creating it (and its parents) when missing; -1 when it cannot be used.
	int OpenFolder(bool bCreate) const;

	std::string Folder;
};
