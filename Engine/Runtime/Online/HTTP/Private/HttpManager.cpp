/*
 * Drives all transfers through one curl multi handle. AddRequest attaches a request's easy handle,
 * Tick lets curl work, passes each result to its request, and takes the done ones out of Requests
 * before finishing them. Flush repeats Tick against a real-time deadline. Throughout, an easy
 * handle is detached from the multi handle before its request may release it.
 */
#include "HttpManager.h"

#include "CurlHttpRequest.h"
#include "HAL/PlatformTime.h"

#include <chrono>

FHttpManager::FHttpManager()
	: MultiHandle(curl_multi_init())
{
}

FHttpManager::~FHttpManager()
{
	// Detach first, then drop the references, which may free the requests, and only then clean up
	// the multi handle.
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : Requests)
	{
		if (MultiHandle && Request->GetEasyHandle())
		{
			curl_multi_remove_handle(MultiHandle, Request->GetEasyHandle());
		}
	}
	Requests.Empty();
	if (MultiHandle)
	{
		curl_multi_cleanup(MultiHandle);
	}
}

void FHttpManager::AddRequest(const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request)
{
	if (!Request->IsDone() && (!MultiHandle || curl_multi_add_handle(MultiHandle, Request->GetEasyHandle()) != CURLM_OK))
	{
		Request->OnTransferDone(CURLE_FAILED_INIT);
	}
	// Added even when curl refused it, since only requests in this array get their completion from
	// Tick.
	Requests.Add(Request);
}

bool FHttpManager::Tick(float DeltaSeconds)
{
	if (Requests.IsEmpty())
	{
		return true;
	}
	if (MultiHandle)
	{
		int Running = 0;
		curl_multi_perform(MultiHandle, &Running);
		int Queued = 0;
		while (CURLMsg* Message = curl_multi_info_read(MultiHandle, &Queued))
		{
			if (Message->msg != CURLMSG_DONE)
			{
				continue;
			}
			FCurlHttpRequest* Request = nullptr;
			curl_easy_getinfo(Message->easy_handle, CURLINFO_PRIVATE, &Request);
			if (Request)
			{
				// This only records the result; detaching waits for the loop below, because
				// removing the handle would invalidate Message.
				Request->OnTransferDone(Message->data.result);
			}
		}
	}

	// Time-outs are also measured on the engine clock, so a test clock can drive them.
	const double Now = FPlatformTime::Seconds();
	TArray<TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>> Finished;
	for (int32 Index = 0; Index < Requests.Num();)
	{
		Requests[Index]->CheckTimeout(Now);
		if (Requests[Index]->IsDone())
		{
			if (MultiHandle && Requests[Index]->GetEasyHandle())
			{
				curl_multi_remove_handle(MultiHandle, Requests[Index]->GetEasyHandle());
			}
			Finished.Add(Requests[Index]);
			// RemoveAt moves the next request into this slot, so Index stays put here.
			Requests.RemoveAt(Index);
		}
		else
		{
			++Index;
		}
	}
	// Completions run last: one may start new requests or drop the last reference to its own.
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : Finished)
	{
		Request->Finish();
	}
	return true;
}

void FHttpManager::Flush(double TimeLimitSeconds)
{
	// Real time, not the engine clock, so a test clock that stands still can't keep this loop
	// running.
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(TimeLimitSeconds);
	while (!Requests.IsEmpty() && std::chrono::steady_clock::now() < Deadline)
	{
		if (MultiHandle)
		{
			// Waits at most 10 ms for socket activity, so the loop doesn't spin.
			curl_multi_poll(MultiHandle, nullptr, 0, 10, nullptr);
		}
		Tick(0.0f);
	}
	for (const TSharedRef<FCurlHttpRequest, ESPMode::ThreadSafe>& Request : Requests)
	{
		Request->CancelRequest();
	}
	Tick(0.0f);
}
