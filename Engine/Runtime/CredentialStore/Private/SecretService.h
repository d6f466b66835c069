#pragma once

#include "CredentialBackend.h"

#include <string>

// Secrets in the desktop's secret service, through libsecret. The calls run on the caller's
// thread, so they are bounded: the first asks the session bus whether a service is there (1 s at
// most), each call then has 2 s, and the service is given up for the run after one call runs
// out of time or once the probe and the calls have taken 5 s together; the game thread so waits
// 7 s at most in a whole run. A locked keyring that waits for its unlock prompt therefore fails,
// and the files keep the secret until a later run finds the service answering.
class FSecretService : public ICredentialBackend
{
public:
	// Whether a secret service answers on the session bus and has not been given up; asked once,
	// and false at once when there is no session bus.
	static bool IsAvailable();
	static FSecretService& Get();

	bool Write(const std::string& Key, const std::string& Secret) override;
	bool Read(const std::string& Key, std::string& OutSecret) override;
	bool Delete(const std::string& Key) override;
};
