/*
 * Sends JSON requests to the site and hands each outcome to the caller's handler as a status code
 * plus a parsed object. Request checks that the address may carry a token or password, builds the
 * call and binds OnRequestComplete, which turns the reply into those two values and ends the
 * session when its token is refused. Code 0 stands for "no answer", and ErrorText turns the same
 * pair into words for the player. SessionSerial ties a reply to the sign-in it was sent under.
 */
#include "QIRNOnline.h"

#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/NetworkUrl.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	constexpr float RequestTimeoutSeconds = 15.0f;
	// A reply larger than this is not read as JSON: the service never sends one.
	constexpr int32 MaxReplyBytes = 4 * 1024 * 1024;
}

void UQIRNOnline::Request(const FString& Verb, const FString& Path, const TSharedPtr<FJsonObject>& Body,
	FQIRNRequestHandler Handler, bool bAuth)
{
	const bool bSendsToken = bAuth && !Token.IsEmpty();
	const bool bSendsPassword = Body.IsValid() && Body->HasField(TEXT("password"));
	if (SiteUrl.IsEmpty() || ((bSendsToken || bSendsPassword) && !KeepsSecretsPrivate(SiteUrl)))
	{
		// The handler runs before Request returns here, with the same code 0 that a lost
		// connection gives, so callers need no second failure path.
		Handler.ExecuteIfBound(0, nullptr);
		return;
	}

	const FHttpRequestRef HttpRequest = FHttpModule::Get().CreateRequest();
	HttpRequest->SetURL(SiteUrl + Path);
	HttpRequest->SetVerb(Verb);
	HttpRequest->SetHeader(TEXT("Accept"), TEXT("application/json"));
	HttpRequest->SetHeader(TEXT("User-Agent"), TEXT("QIRN-Vantorel-Game/1.1"));
	if (bSendsToken)
	{
		HttpRequest->SetHeader(TEXT("Authorization"), TEXT("Bearer ") + Token);
	}
	if (Body.IsValid())
	{
		FString Text;
		FJsonSerializer::Serialize(Body.ToSharedRef(), TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		HttpRequest->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		HttpRequest->SetContentAsString(Text);
	}
	HttpRequest->SetTimeout(RequestTimeoutSeconds);

	const bool bAuthPath = Path.StartsWith(TEXT("/api/auth/"), ESearchCase::IgnoreCase);
	// Copied now because the player may sign out and in again while the request is under way.
	const uint32 RequestSession = SessionSerial;
	// The weak binding drops the reply if this object is gone by then; the handler does not run in
	// that case.
	HttpRequest->OnProcessRequestComplete().BindWeakLambda(this,
		[this, Handler, bAuthPath, RequestSession](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
		{
			OnRequestComplete(Response, bConnectedSuccessfully, bAuthPath, RequestSession, Handler);
		});
	HttpRequest->ProcessRequest();
}

void UQIRNOnline::OnRequestComplete(FHttpResponsePtr Response, bool bConnectedSuccessfully, bool bAuthPath,
	uint32 RequestSession, const FQIRNRequestHandler& Handler)
{
	// Json stays null when the body is missing, too large or not a JSON object, so handlers must
	// check it separately from the code.
	const int32 HttpCode = bConnectedSuccessfully && Response.IsValid() ? Response->GetResponseCode() : 0;
	TSharedPtr<FJsonObject> Json;
	if (Response.IsValid() && Response->GetContent().Num() <= MaxReplyBytes)
	{
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response->GetContentAsString()), Json);
	}

	// A rejected token signs the player out, unless the request belonged to an earlier sign-in.
	if (HttpCode == 401 && !bAuthPath && AccountState == EQIRNAccountState::SignedIn && RequestSession == SessionSerial)
	{
		ClearSession();
		SetNotice(TEXT("You were signed out. Please sign in again."), 10.0f);
		OnChanged.Broadcast();
	}
	Handler.ExecuteIfBound(HttpCode, Json);
}

FString UQIRNOnline::ErrorText(int32 HttpCode, const TSharedPtr<FJsonObject>& Json)
{
	if (Json.IsValid() && Json->HasTypedField<EJson::String>(TEXT("error")))
	{
		const FString Error = Json->GetStringField(TEXT("error"));
		if (!Error.IsEmpty())
		{
			return Error;
		}
	}
	// Without an error string from the server, a 503 reads "Something went wrong (503). Try
	// again.", while 0 falls through to the connection message.
	if (HttpCode != 0)
	{
		return FString::Printf(TEXT("Something went wrong (%d). Try again."), HttpCode);
	}
	return TEXT("Can't reach the Vantorel servers. Check your internet connection.");
}

bool UQIRNOnline::KeepsSecretsPrivate(const FString& Url)
{
	// Read by the parser the HTTP layer uses, so both see the same host. Plain http counts as
	// this machine only when the request cannot go through a proxy.
	FNetworkUrl Address;
	if (!FNetworkUrl::Parse(Url, Address) || (Address.Scheme != TEXT("http") && Address.Scheme != TEXT("https")))
	{
		return false;
	}
	return Address.IsSecure() || (Address.IsLoopback() && !FHttpModule::Get().MayUseProxy(Url));
}
