#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

// Test hook: while an instance lives, websockets look host names up through it instead of the
// system's resolver, on the same worker thread, so a test can hold a look-up as long as it likes.
// Addresses written as numbers are never looked up. Install one at a time.
class FTestHostResolver
{
public:
	// Resolve answers the numeric address (IPv4 or IPv6) of a host name, or an empty text when
	// the name has none. It runs on a worker thread, never on the game thread.
	using FResolve = TFunction<FString(const FString& HostName)>;

	explicit FTestHostResolver(FResolve InResolve);
	~FTestHostResolver();

	FTestHostResolver(const FTestHostResolver&) = delete;
	FTestHostResolver& operator=(const FTestHostResolver&) = delete;

	// The resolver installed now; unset when none is.
	static FResolve Current();
};
