#pragma once

#include <string>

// Secrets in the desktop's secret service, through libsecret. Every call is bounded in time,
// so a locked keyring waiting for a prompt fails instead of hanging the game.
class FSecretService
{
public:
	// Whether a secret service answers on the session bus; asked once, with a short time-out,
	// and false at once when there is no session bus.
	static bool IsAvailable();

	static bool Write(const std::string& Key, const std::string& Secret);
	static bool Read(const std::string& Key, std::string& OutSecret);
	static bool Delete(const std::string& Key);
};
