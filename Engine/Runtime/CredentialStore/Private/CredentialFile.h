#pragma once

#include <string>

// Secrets as files of one folder: mode 0600 in a 0700 folder of the user, replaced through a
// temporary file and a rename, opened without following links. Folder and file are refused
// when another user owns them or others may read them.
class FCredentialFile
{
public:
	explicit FCredentialFile(std::string InFolder) : Folder(std::move(InFolder)) {}

	bool Write(const std::string& Key, const std::string& Secret) const;
	bool Read(const std::string& Key, std::string& OutSecret) const;
	bool Delete(const std::string& Key) const;

private:
	// Opens the folder, creating it (and its parents) when missing; -1 when it cannot be used.
	int OpenFolder(bool bCreate) const;

	std::string Folder;
};
