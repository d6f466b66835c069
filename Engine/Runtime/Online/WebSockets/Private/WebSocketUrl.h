#pragma once

#include <string>

// The parts of a ws:// or wss:// address that the connection needs.
struct FWebSocketUrl
{
	bool bSecure = false;
	std::string Host;   // name or address, without brackets
	int Port = 0;
	std::string Path;   // path and query, beginning with "/"
	// "Host" header value: the host, with the port when it is not the scheme's default.
	std::string HostHeader;

	// False for another scheme, a missing or malformed host or port, user information, a
	// fragment, or white space and control characters anywhere.
	static bool Parse(const std::string& Url, FWebSocketUrl& Out);
};
