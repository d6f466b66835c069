/*
 * Runs one HTTP request through a libcurl easy handle, from the caller's verb, URL, headers and
 * body to a response object and a completion call. ProcessRequest checks the input, builds the
 * transfer and hands the request to the HTTP manager, and static callbacks collect headers and
 * content as they arrive. OnTransferDone, CheckTimeout or CancelRequest then settles Outcome, and
 * Finish turns that into the public Status, frees the handles and runs the delegate. Status stays
 * at Processing until Finish, even when Outcome is already settled.
 */
#include "CurlHttpRequest.h"

#include "HAL/PlatformTime.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Misc/NetworkUrl.h"

namespace
{
	// Content larger than this is refused: the request fails instead of filling memory.
	constexpr size_t MaxContentBytes = 64u * 1024u * 1024u;

	// The characters HTTP allows in a token. Space, colon and line breaks are not among them, so a
	// verb or header name cannot spill into the rest of its line.
	bool IsTokenChar(TCHAR C)
	{
		if ((C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9'))
		{
			return true;
		}
		for (const TCHAR* Each = TEXT("!#$%&'*+-.^_`|~"); *Each; ++Each)
		{
			if (C == *Each)
			{
				return true;
			}
		}
		return false;
	}

	bool IsToken(const FString& Text)
	{
		if (Text.IsEmpty())
		{
			return false;
		}
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!IsTokenChar(Text[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// A header value may hold anything but line breaks and NUL, which would end the header early.
	bool IsHeaderValue(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR C = Text[Index];
			if (C == u'\r' || C == u'\n' || C == u'\0')
			{
				return false;
			}
		}
		return true;
	}

	// Works on the range from Begin up to End, which needs no closing NUL: " text/html\r\n" gives
	// "text/html". Text of blanks alone gives an empty string, as both loops stop where the
	// pointers meet.
	FString TrimHeaderText(const char* Begin, const char* End)
	{
		while (Begin < End && (*Begin == ' ' || *Begin == '\t'))
		{
			++Begin;
		}
		while (End > Begin && (End[-1] == ' ' || End[-1] == '\t' || End[-1] == '\r' || End[-1] == '\n'))
		{
			--End;
		}
		const FUTF8ToTCHAR Text(Begin, static_cast<int32>(End - Begin));
		return FString(Text.Length(), Text.Get());
	}
}

FCurlHttpRequest::~FCurlHttpRequest()
{
	ReleaseTransfer();
}

FString FCurlHttpRequest::GetURL() const
{
	return URL;
}

FString FCurlHttpRequest::GetHeader(const FString& HeaderName) const
{
	return FCurlHttpResponse::FindHeader(Headers, HeaderName);
}

TArray<FString> FCurlHttpRequest::GetAllHeaders() const
{
	return FCurlHttpResponse::FormatHeaders(Headers);
}

FString FCurlHttpRequest::GetContentType() const
{
	return GetHeader(TEXT("Content-Type"));
}

const TArray<uint8>& FCurlHttpRequest::GetContent() const
{
	return Payload;
}

FString FCurlHttpRequest::GetVerb() const
{
	return Verb;
}

void FCurlHttpRequest::SetVerb(const FString& InVerb)
{
	// PrepareTransfer compares with upper-case names, so "get" has to become "GET" here.
	Verb = InVerb.ToUpper();
}

void FCurlHttpRequest::SetURL(const FString& InURL)
{
	URL = InURL;
}

void FCurlHttpRequest::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	// A name that is already there keeps its place in the list, and with it its place among the
	// headers sent.
	for (FHttpHeader& Header : Headers)
	{
		if (Header.Name == HeaderName)
		{
			Header.Value = HeaderValue;
			return;
		}
	}
	Headers.Add(FHttpHeader{HeaderName, HeaderValue});
}

void FCurlHttpRequest::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	for (FHttpHeader& Header : Headers)
	{
		if (Header.Name == HeaderName)
		{
			Header.Value += TEXT(", ");
			Header.Value += AdditionalHeaderValue;
			return;
		}
	}
	Headers.Add(FHttpHeader{HeaderName, AdditionalHeaderValue});
}

void FCurlHttpRequest::SetContent(const TArray<uint8>& ContentPayload)
{
	Payload = ContentPayload;
}

void FCurlHttpRequest::SetContentAsString(const FString& ContentString)
{
	// The payload holds the UTF-8 bytes without a closing NUL, so its size can exceed the
	// character count: one "é" takes two bytes.
	const FTCHARToUTF8 Text(*ContentString, ContentString.Len());
	Payload.Reset();
	Payload.Append(reinterpret_cast<const uint8*>(Text.Get()), Text.Length());
}

void FCurlHttpRequest::SetTimeout(float InTimeoutSecs)
{
	// Zero stands for no timeout of its own; ProcessRequest then takes the module's.
	Timeout = InTimeoutSecs > 0.0f ? InTimeoutSecs : 0.0f;
}

EHttpRequestStatus::Type FCurlHttpRequest::GetStatus() const
{
	return Status;
}

FHttpRequestCompleteDelegate& FCurlHttpRequest::OnProcessRequestComplete()
{
	return CompleteDelegate;
}

bool FCurlHttpRequest::ProcessRequest()
{
	// A running transfer owns the handles and the receive buffers, so it cannot be started a
	// second time. After Finish the same request may be started again.
	if (Status == EHttpRequestStatus::Processing)
	{
		return false;
	}
	FHttpModule& Module = FHttpModule::Get();
	Status = EHttpRequestStatus::Processing;
	Outcome = EOutcome::Running;
	StartTime = FPlatformTime::Seconds();
	TimeLimit = Timeout > 0.0f ? Timeout : Module.GetHttpTimeout();
	ReceivedHeaders.Reset();
	ReceivedContent.Reset();
	const bool bPrepared = PrepareTransfer(Module.GetCACertificatePem(), Module.MayUseProxy(URL));
	// A request that could not be prepared still goes to the manager, already marked Failed and
	// without handles, although the caller gets false.
	if (!bPrepared)
	{
		ReleaseTransfer();
		Outcome = EOutcome::Failed;
	}
	Module.GetHttpManager().AddRequest(AsShared());
	return bPrepared;
}

void FCurlHttpRequest::CancelRequest()
{
	// A request that never started is queued as one that has already failed. A finished one
	// matches neither branch and keeps its status.
	if (Status == EHttpRequestStatus::NotStarted)
	{
		Status = EHttpRequestStatus::Processing;
		Outcome = EOutcome::Failed;
		FHttpModule::Get().GetHttpManager().AddRequest(AsShared());
	}
	else if (Status == EHttpRequestStatus::Processing)
	{
		// Only marks the result; the handles stay until ReleaseTransfer, and a later
		// OnTransferDone leaves the mark alone.
		Outcome = EOutcome::Failed;
	}
}

bool FCurlHttpRequest::AddWireHeader(const char* Line)
{
	// On failure curl_slist_append returns null and leaves the old list as it was, so WireHeaders
	// is replaced only after the check and can still be freed.
	curl_slist* Extended = curl_slist_append(WireHeaders, Line);
	if (!Extended)
	{
		return false;
	}
	WireHeaders = Extended;
	return true;
}

// An early return may leave handles and part of the header list behind; ProcessRequest releases
// them when this answers false.
bool FCurlHttpRequest::PrepareTransfer(const std::string& Certificates, bool bMayUseProxy)
{
	if (!IsToken(Verb))
	{
		return false;
	}
	for (const FHttpHeader& Header : Headers)
	{
		if (!IsToken(Header.Name) || !IsHeaderValue(Header.Value))
		{
			return false;
		}
	}

	// The address is read by the layer's one parser and handed to libcurl in parts, so libcurl
	// never reads the address another way.
	FNetworkUrl Address;
	if (!FNetworkUrl::Parse(URL, Address) || (Address.Scheme != TEXT("http") && Address.Scheme != TEXT("https")))
	{
		return false;
	}
	UrlHandle = curl_url();
	const FString Query = Address.Query();
	// The chain stops at the first part libcurl refuses, or at once when there is no handle. The
	// query is set only if the address has a "?".
	const bool bAddressSet = UrlHandle
		&& curl_url_set(UrlHandle, CURLUPART_SCHEME, TCHAR_TO_UTF8(*Address.Scheme), 0) == CURLUE_OK
		&& curl_url_set(UrlHandle, CURLUPART_HOST, TCHAR_TO_UTF8(*Address.HostInUrl()), 0) == CURLUE_OK
		&& curl_url_set(UrlHandle, CURLUPART_PORT, TCHAR_TO_UTF8(*FString::Printf(TEXT("%d"), Address.Port)), 0) == CURLUE_OK
		&& curl_url_set(UrlHandle, CURLUPART_PATH, TCHAR_TO_UTF8(*Address.Path()), 0) == CURLUE_OK
		&& (!Address.PathAndQuery.Contains(TEXT("?")) || curl_url_set(UrlHandle, CURLUPART_QUERY, TCHAR_TO_UTF8(*Query), 0) == CURLUE_OK);
	if (!bAddressSet)
	{
		return false;
	}

	EasyHandle = curl_easy_init();
	if (!EasyHandle)
	{
		return false;
	}
	CURL* Easy = EasyHandle;
	curl_easy_setopt(Easy, CURLOPT_PRIVATE, this);
	// libcurl refers to this URL handle without copying it, so it must outlive the easy handle.
	curl_easy_setopt(Easy, CURLOPT_CURLU, UrlHandle);
	// The path goes out as given: "/a/../b" is not turned into "/b".
	curl_easy_setopt(Easy, CURLOPT_PATH_AS_IS, 1L);
	if (!bMayUseProxy)
	{
		// An empty proxy overrides the proxy variables of the environment.
		curl_easy_setopt(Easy, CURLOPT_PROXY, "");
	}
	curl_easy_setopt(Easy, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(Easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	// Redirects are not followed: a 302 reaches the caller as the response.
	curl_easy_setopt(Easy, CURLOPT_FOLLOWLOCATION, 0L);
	curl_easy_setopt(Easy, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(Easy, CURLOPT_VERBOSE, 0L);
	curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(Easy, CURLOPT_SSL_VERIFYHOST, 2L);
	if (!Certificates.empty())
	{
		// The copy flag makes libcurl keep its own certificates, so the string need not outlive
		// this call.
		curl_blob Blob;
		Blob.data = const_cast<char*>(Certificates.data());
		Blob.len = Certificates.size();
		Blob.flags = CURL_BLOB_COPY;
		curl_easy_setopt(Easy, CURLOPT_CAINFO_BLOB, &Blob);
		curl_easy_setopt(Easy, CURLOPT_CAPATH, nullptr);
	}
	// Seconds to milliseconds: 1.5 becomes 1500.
	const long TimeLimitMs = static_cast<long>(TimeLimit * 1000.0);
	curl_easy_setopt(Easy, CURLOPT_TIMEOUT_MS, TimeLimitMs);
	curl_easy_setopt(Easy, CURLOPT_CONNECTTIMEOUT_MS, TimeLimitMs);
	curl_easy_setopt(Easy, CURLOPT_HEADERFUNCTION, &FCurlHttpRequest::ReceiveHeader);
	curl_easy_setopt(Easy, CURLOPT_HEADERDATA, this);
	curl_easy_setopt(Easy, CURLOPT_WRITEFUNCTION, &FCurlHttpRequest::ReceiveContent);
	curl_easy_setopt(Easy, CURLOPT_WRITEDATA, this);

	const bool bSendsBody = Verb != TEXT("GET") && Verb != TEXT("HEAD");
	if (Verb == TEXT("GET"))
	{
		curl_easy_setopt(Easy, CURLOPT_HTTPGET, 1L);
	}
	else if (Verb == TEXT("HEAD"))
	{
		curl_easy_setopt(Easy, CURLOPT_NOBODY, 1L);
	}
	else
	{
		// libcurl does not copy the data given as POSTFIELDS. The separate WireBody keeps it in
		// place even if the caller changes Payload during the transfer. The explicit size lets the
		// body contain NUL bytes.
		WireBody.assign(reinterpret_cast<const char*>(Payload.GetData()), static_cast<size_t>(Payload.Num()));
		curl_easy_setopt(Easy, CURLOPT_POST, 1L);
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(WireBody.size()));
		curl_easy_setopt(Easy, CURLOPT_POSTFIELDS, WireBody.data());
		// PUT, DELETE and the like use the POST setup with only the verb replaced.
		if (Verb != TEXT("POST"))
		{
			curl_easy_setopt(Easy, CURLOPT_CUSTOMREQUEST, TCHAR_TO_UTF8(*Verb));
		}
	}

	// The caller's headers in their order. libcurl's own Accept, Expect and form Content-Type
	// are suppressed so that only what the caller set goes out.
	for (const FHttpHeader& Header : Headers)
	{
		// libcurl reads "Name:" with nothing after it as an order to drop that header, and "Name;"
		// as a header with an empty value. An empty X-Tag is therefore passed as "X-Tag;".
		const FString Line = Header.Value.IsEmpty() ? Header.Name + TEXT(";") : Header.Name + TEXT(": ") + Header.Value;
		if (!AddWireHeader(TCHAR_TO_UTF8(*Line)))
		{
			return false;
		}
	}
	const bool bSuppressed = (!GetHeader(TEXT("Accept")).IsEmpty() || AddWireHeader("Accept:"))
		&& AddWireHeader("Expect:")
		&& (!bSendsBody || !GetHeader(TEXT("Content-Type")).IsEmpty() || AddWireHeader("Content-Type:"));
	if (!bSuppressed)
	{
		return false;
	}
	curl_easy_setopt(Easy, CURLOPT_HTTPHEADER, WireHeaders);
	return true;
}

void FCurlHttpRequest::ReleaseTransfer()
{
	// The easy handle goes first because it still refers to the URL handle, the header list and
	// the body. Clearing the pointers lets the destructor run this again after Finish.
	if (EasyHandle)
	{
		curl_easy_cleanup(EasyHandle);
		EasyHandle = nullptr;
	}
	if (UrlHandle)
	{
		curl_url_cleanup(UrlHandle);
		UrlHandle = nullptr;
	}
	if (WireHeaders)
	{
		curl_slist_free_all(WireHeaders);
		WireHeaders = nullptr;
	}
	WireBody.clear();
}

void FCurlHttpRequest::OnTransferDone(CURLcode Result)
{
	// A cancel or timeout that came first stands, even if the transfer then succeeds.
	if (Outcome != EOutcome::Running)
	{
		return;
	}
	switch (Result)
	{
	// Any HTTP status counts as received, so a 404 ends as Succeeded and the caller has to look at
	// the response code.
	case CURLE_OK:
		Outcome = EOutcome::Received;
		break;
	case CURLE_COULDNT_CONNECT:
	case CURLE_COULDNT_RESOLVE_HOST:
	case CURLE_COULDNT_RESOLVE_PROXY:
		Outcome = EOutcome::ConnectionFailed;
		break;
	// Includes libcurl's own timeout and the write error that follows when ReceiveContent refuses
	// data.
	default:
		Outcome = EOutcome::Failed;
		break;
	}
}

void FCurlHttpRequest::CheckTimeout(double Now)
{
	// Now must come from the same clock as StartTime. Started at 100 with a limit of 30, the
	// request fails from 130 on.
	if (Outcome == EOutcome::Running && Now - StartTime >= TimeLimit)
	{
		Outcome = EOutcome::Failed;
	}
}

void FCurlHttpRequest::Finish()
{
	long ResponseCode = 0;
	if (EasyHandle)
	{
		// The code has to be read before ReleaseTransfer frees the handle.
		curl_easy_getinfo(EasyHandle, CURLINFO_RESPONSE_CODE, &ResponseCode);
	}
	ReleaseTransfer();

	FHttpResponsePtr Response;
	if (Outcome == EOutcome::Received)
	{
		Status = EHttpRequestStatus::Succeeded;
		Response = MakeShared<FCurlHttpResponse, ESPMode::ThreadSafe>(URL, static_cast<int32>(ResponseCode), MoveTemp(ReceivedHeaders), MoveTemp(ReceivedContent));
	}
	else
	{
		Status = Outcome == EOutcome::ConnectionFailed ? EHttpRequestStatus::Failed_ConnectionError : EHttpRequestStatus::Failed;
	}
	// Also drops what a failed transfer had received; its completion gets a null response and
	// false.
	ReceivedHeaders.Reset();
	ReceivedContent.Reset();
	// A copy runs, so the completion may rebind or unbind the request's delegate.
	const FHttpRequestCompleteDelegate Completion = CompleteDelegate;
	Completion.ExecuteIfBound(AsShared(), Response, Response.IsValid());
}

// libcurl passes one header line per call, without a closing NUL, and aborts the transfer unless
// the full byte count is returned. Lines that are skipped therefore return it too.
size_t FCurlHttpRequest::ReceiveHeader(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest& Request = *static_cast<FCurlHttpRequest*>(UserData);
	const size_t Bytes = Size * Count;
	const char* End = Data + Bytes;
	if (Bytes >= 5 && std::string(Data, 5) == "HTTP/")
	{
		// A new status line: the headers of an earlier interim response do not count.
		Request.ReceivedHeaders.Reset();
		return Bytes;
	}
	// A line that starts with a blank continues the header before it: "a" followed by "  b"
	// becomes "a b".
	if (Bytes > 0 && (Data[0] == ' ' || Data[0] == '\t') && Request.ReceivedHeaders.Num() > 0)
	{
		FHttpHeader& Last = Request.ReceivedHeaders[Request.ReceivedHeaders.Num() - 1];
		Last.Value += TEXT(" ");
		Last.Value += TrimHeaderText(Data, End);
		return Bytes;
	}
	const char* Colon = Data;
	while (Colon < End && *Colon != ':')
	{
		++Colon;
	}
	// Splits at the first colon, so "X: a:b" keeps "a:b" as its value. The blank line that ends
	// the headers has no colon and adds nothing. Repeated names stay separate entries.
	if (Colon < End && Colon > Data)
	{
		Request.ReceivedHeaders.Add(FHttpHeader{TrimHeaderText(Data, Colon), TrimHeaderText(Colon + 1, End)});
	}
	return Bytes;
}

size_t FCurlHttpRequest::ReceiveContent(char* Data, size_t Size, size_t Count, void* UserData)
{
	FCurlHttpRequest& Request = *static_cast<FCurlHttpRequest*>(UserData);
	const size_t Bytes = Size * Count;
	// Content of exactly the limit still passes. Returning 0 for a larger amount makes libcurl
	// abort, and OnTransferDone turns that into Failed. The limit also keeps the sizes within
	// int32.
	if (static_cast<size_t>(Request.ReceivedContent.Num()) + Bytes > MaxContentBytes)
	{
		return 0;
	}
	Request.ReceivedContent.Append(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes));
	return Bytes;
}
