#pragma once

#include "CoreMinimal.h"

// The parts of an absolute http://, https://, ws:// or wss:// address. The HTTP and websocket
// clients and the account client's transport rule all read an address through this one parser,
// so none of them can see another host than the others.
struct FNetworkUrl
{
	// Lower case: "http", "https", "ws" or "wss".
	FString Scheme;
	// The name or address; an IPv6 address without its brackets.
	FString Host;
	// Host is an IPv6 address (written in brackets).
	bool bIPv6Host = false;
	// The port given, else the scheme's default.
	int32 Port = 0;
	// Path and query as written, beginning with "/" ("/" when the address has none).
	FString PathAndQuery;

	// False for another scheme, a missing or malformed host or port, user information, a
	// fragment, a backslash, or white space, control or non-ASCII characters anywhere.
	static bool Parse(const FString& Url, FNetworkUrl& Out);

	// https or wss.
	bool IsSecure() const;
	// This machine under one of its loopback spellings: 127.0.0.1, ::1 or localhost.
	bool IsLoopback() const;
	// The host as written in an address: an IPv6 address in brackets.
	FString HostInUrl() const;
	// The "Host" header: the host as written, with ":port" unless it is the scheme's default.
	FString HostHeader() const;
	// The path without the query.
	FString Path() const;
	// The query without "?"; empty when there is none.
	FString Query() const;
};
