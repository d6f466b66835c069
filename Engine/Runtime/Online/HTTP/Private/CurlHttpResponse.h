#pragma once

#include "Interfaces/IHttpResponse.h"

// A header line of a request or a response.
struct FHttpHeader
{
	FString Name;
	FString Value;
};

// What a request received: status, headers in order, content.
class FCurlHttpResponse : public IHttpResponse
{
public:
	FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TArray<FHttpHeader>&& InHeaders, TArray<uint8>&& InContent);

	FString GetURL() const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override;
	const TArray<uint8>& GetContent() const override;
	int32 GetResponseCode() const override;
	FString GetContentAsString() const override;

	// Value of that header (ignoring case), repeated ones joined by ", "; empty when absent.
	static FString FindHeader(const TArray<FHttpHeader>& Headers, const FString& HeaderName);
	// "Name: Value" for each header, in order.
	static TArray<FString> FormatHeaders(const TArray<FHttpHeader>& Headers);

private:
	FString URL;
	int32 ResponseCode;
	TArray<FHttpHeader> Headers;
	TArray<uint8> Content;
};
