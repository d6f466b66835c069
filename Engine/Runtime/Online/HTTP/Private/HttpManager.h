#pragma once

#include "CoreMinimal.h"

#include <curl/curl.h>

class FCurlHttpRequest;

// Keeps every running request alive and pumps libcurl's multi interface without blocking;
// completions are delivered from Tick, which the core ticker calls on the game thread.
class FHttpManager
{
public:
	FHttpManager();
	~FHttpManager();

	FHttpManager(const FHttpManager&) = delete;
	FHttpManager& operator=(const FHttpManager&) = delete;

	// Adds a started (or already failed) request; it completes from a later Tick.
	void AddRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request);
	bool Tick(float DeltaSeconds);
	// Pumps until no request runs or TimeLimitSeconds of real time have passed, then fails
	// what is left: the last requests (a sign-out, a match report) still go out at shutdown.
	void Flush(double TimeLimitSeconds);

private:
	CURLM* MultiHandle = nullptr;
	TArray<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> Requests;
};
