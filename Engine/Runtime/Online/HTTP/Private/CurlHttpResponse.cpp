/*
 * Keeps a finished reply as plain data: the constructor takes over the header and content arrays,
 * the getters only read them, and the two static helpers work on whatever header array they are
 * handed.
 */
#include "CurlHttpResponse.h"

FCurlHttpResponse::FCurlHttpResponse(const FString& InURL, int32 InResponseCode, TArray<FHttpHeader>&& InHeaders, TArray<uint8>&& InContent)
	: URL(InURL)
	, ResponseCode(InResponseCode)
	, Headers(MoveTemp(InHeaders))
	, Content(MoveTemp(InContent))
{
}

FString FCurlHttpResponse::GetURL() const
{
	return URL;
}

FString FCurlHttpResponse::GetHeader(const FString& HeaderName) const
{
	return FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpResponse::GetAllHeaders() const
{
	return FormatHeaders(Headers);
}

FString FCurlHttpResponse::GetContentType() const
{
	return GetHeader(TEXT("Content-Type"));
}

const TArray<uint8>& FCurlHttpResponse::GetContent() const
{
	return Content;
}

int32 FCurlHttpResponse::GetResponseCode() const
{
	return ResponseCode;
}

FString FCurlHttpResponse::GetContentAsString() const
{
	// Content is raw bytes with no terminating zero, so the length must go along in both
	// conversions.
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Content.GetData()), Content.Num());
	return FString(Text.Length(), Text.Get());
}

// Headers "a=1" and "b=2" under one name give "a=1, b=2". bFound, not an empty Result, decides on
// the separator, so an empty first value still counts: "" then "x" gives ", x".
FString FCurlHttpResponse::FindHeader(const TArray<FHttpHeader>& InHeaders, const FString& HeaderName)
{
	FString Result;
	bool bFound = false;
	for (const FHttpHeader& Header : InHeaders)
	{
		if (Header.Name == HeaderName)
		{
			if (bFound)
			{
				Result += TEXT(", ");
			}
			Result += Header.Value;
			bFound = true;
		}
	}
	return Result;
}

TArray<FString> FCurlHttpResponse::FormatHeaders(const TArray<FHttpHeader>& InHeaders)
{
	TArray<FString> Lines;
	for (const FHttpHeader& Header : InHeaders)
	{
		Lines.Add(Header.Name + TEXT(": ") + Header.Value);
	}
	return Lines;
}
