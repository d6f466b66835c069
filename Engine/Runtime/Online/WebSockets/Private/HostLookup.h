#pragma once

#include <memory>
#include <mutex>
#include <string>

// The look-up of one host name on a worker thread of its own, so that connecting never waits for
// the resolver on the game thread. The socket polls it from its tick; a look-up nobody wants any
// more finishes unseen.
class FHostLookup
{
public:
	// Starts looking HostName up (through the test resolver when one is installed).
	static std::shared_ptr<FHostLookup> Start(const std::string& HostName);

	bool IsDone() const;
	// The numeric address once done; empty when the name has none.
	std::string GetAddress() const;

	// True for an IPv4 or IPv6 address written as numbers, which needs no look-up.
	static bool IsNumericAddress(const std::string& Host);

private:
	void Finish(std::string InAddress);

	mutable std::mutex Mutex;
	bool bDone = false;
	std::string Address;
};
