#pragma once

#include <string>

// One place that keeps secrets by key: the secret service or the credential files.
class ICredentialBackend
{
public:
	virtual ~ICredentialBackend() = default;

	virtual bool Write(const std::string& Key, const std::string& Secret) = 0;
	// False when nothing is stored under Key or it cannot be read.
	virtual bool Read(const std::string& Key, std::string& OutSecret) = 0;
	// True when nothing is stored under Key any more.
	virtual bool Delete(const std::string& Key) = 0;
};
