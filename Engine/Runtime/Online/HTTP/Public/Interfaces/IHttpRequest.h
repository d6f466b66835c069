#pragma once

#include "Delegates/Delegate.h"
#include "HttpFwd.h"
#include "Interfaces/IHttpBase.h"

namespace EHttpRequestStatus
{
	enum Type
	{
		NotStarted,
		Processing,
		Failed,
		Failed_ConnectionError,
		Succeeded,
	};
}

// Called once per ProcessRequest, on the game thread from the engine loop. Response is null and
// bConnectedSuccessfully false when the request could not be made, was cancelled or timed out.
DECLARE_DELEGATE_ThreeParams(FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);

// One HTTP request. Made by FHttpModule::CreateRequest; kept alive by the module while it runs.
class IHttpRequest : public IHttpBase
{
public:
	virtual FString GetVerb() const = 0;
	virtual void SetVerb(const FString& Verb) = 0;
	// The path goes out as written, dot segments included.
	virtual void SetURL(const FString& URL) = 0;
	// Headers go out in the order first set; setting one again replaces its value in place.
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	// Adds ", Value" to a header already set, else sets it.
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	// The content as UTF-8.
	virtual void SetContentAsString(const FString& ContentString) = 0;
	// Limit for the whole request in seconds; 0 keeps the module's default.
	virtual void SetTimeout(float InTimeoutSecs) = 0;

	// Starts the request. False when it is already running (nothing changes) or cannot be made
	// (bad address, a scheme other than http or https, a header or verb that is not well formed):
	// its completion then still arrives, failed, from the next engine-loop tick.
	virtual bool ProcessRequest() = 0;
	// Stops a request; its completion arrives once, failed, from the next engine-loop tick.
	virtual void CancelRequest() = 0;

	virtual EHttpRequestStatus::Type GetStatus() const = 0;

	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
};
