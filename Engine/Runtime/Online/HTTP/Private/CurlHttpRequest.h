#pragma once

#include "CurlHttpResponse.h"
#include "Interfaces/IHttpRequest.h"

#include <curl/curl.h>

#include <string>

// An HTTP request carried out by libcurl's multi interface, which the HTTP manager pumps.
class FCurlHttpRequest : public IHttpRequest, public TSharedFromThis<FCurlHttpRequest, ESPMode::ThreadSafe>
{
public:
	FCurlHttpRequest() = default;
	~FCurlHttpRequest() override;

	FString GetURL() const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override;
	const TArray<uint8>& GetContent() const override;

	FString GetVerb() const override;
	void SetVerb(const FString& InVerb) override;
	void SetURL(const FString& InURL) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	void SetContent(const TArray<uint8>& ContentPayload) override;
	void SetContentAsString(const FString& ContentString) override;
	void SetTimeout(float InTimeoutSecs) override;
	bool ProcessRequest() override;
	void CancelRequest() override;
	EHttpRequestStatus::Type GetStatus() const override;
	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override;

	// The manager's side of a running request.
	CURL* GetEasyHandle() const { return EasyHandle; }
	bool IsDone() const { return Outcome != EOutcome::Running; }
	void OnTransferDone(CURLcode Result);
	void CheckTimeout(double Now);
	// Releases the transfer, sets the status and calls the completion.
	void Finish();

private:
	enum class EOutcome : uint8
	{
		Running,
		Received,
		ConnectionFailed,
		Failed,
	};

	// Builds the libcurl transfer from the request, trusting Certificates (PEM) when not empty
	// and going direct unless bMayUseProxy; false when the request is not well formed.
	bool PrepareTransfer(const std::string& Certificates, bool bMayUseProxy);
	void ReleaseTransfer();
	bool AddWireHeader(const char* Line);

	static size_t ReceiveHeader(char* Data, size_t Size, size_t Count, void* UserData);
	static size_t ReceiveContent(char* Data, size_t Size, size_t Count, void* UserData);

	FString URL;
	FString Verb = TEXT("GET");
	TArray<FHttpHeader> Headers;
	TArray<uint8> Payload;
	float Timeout = 0.0f;
	EHttpRequestStatus::Type Status = EHttpRequestStatus::NotStarted;
	FHttpRequestCompleteDelegate CompleteDelegate;

	// The running transfer.
	EOutcome Outcome = EOutcome::Running;
	CURL* EasyHandle = nullptr;
	CURLU* UrlHandle = nullptr;
	curl_slist* WireHeaders = nullptr;
	std::string WireBody;
	double StartTime = 0.0;
	double TimeLimit = 0.0;
	TArray<FHttpHeader> ReceivedHeaders;
	TArray<uint8> ReceivedContent;
};
