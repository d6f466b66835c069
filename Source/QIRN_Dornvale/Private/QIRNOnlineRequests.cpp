#include "QIRNOnline.h"

#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	constexpr float RequestTimeoutSeconds = 15.0f;
}

void UQIRNOnline::Request(const FString& Verb, const FString& Path, const TSharedPtr<FJsonObject>& Body,
	FQIRNRequestHandler Handler, bool bAuth)
{
	const bool bSendsToken = bAuth && !Token.IsEmpty();
	const bool bSendsPassword = Body.IsValid() && Body->HasField(TEXT("password"));
	if (SiteUrl.IsEmpty() || ((bSendsToken || bSendsPassword) && !KeepsSecretsPrivate(SiteUrl)))
	{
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
	const uint32 RequestSession = SessionSerial;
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
	const int32 HttpCode = bConnectedSuccessfully && Response.IsValid() ? Response->GetResponseCode() : 0;
	TSharedPtr<FJsonObject> Json;
	if (Response.IsValid())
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
	if (HttpCode != 0)
	{
		return FString::Printf(TEXT("Something went wrong (%d). Try again."), HttpCode);
	}
	return TEXT("Can't reach the Vantorel servers. Check your internet connection.");
}

bool UQIRNOnline::KeepsSecretsPrivate(const FString& Url)
{
	const int32 SchemeEnd = Url.Find(TEXT("://"), ESearchCase::CaseSensitive);
	if (SchemeEnd == INDEX_NONE)
	{
		return false;
	}
	const FString Scheme = Url.Left(SchemeEnd);
	if (Scheme.Equals(TEXT("https"), ESearchCase::IgnoreCase))
	{
		return true;
	}
	if (!Scheme.Equals(TEXT("http"), ESearchCase::IgnoreCase))
	{
		return false;
	}

	// The host of the authority, which ends at the path, query or fragment. User information
	// ("name@host") or a backslash could make another parser see another host: not loopback.
	FString Authority = Url.Mid(SchemeEnd + 3);
	for (int32 Index = 0; Index < Authority.Len(); ++Index)
	{
		const TCHAR Char = Authority[Index];
		if (Char == TEXT('/') || Char == TEXT('?') || Char == TEXT('#'))
		{
			Authority.LeftInline(Index);
			break;
		}
		if (Char == TEXT('@') || Char == TEXT('\\'))
		{
			return false;
		}
	}
	FString Host = Authority;
	if (Authority.StartsWith(TEXT("[")))
	{
		const int32 Close = Authority.Find(TEXT("]"), ESearchCase::CaseSensitive);
		Host = Close == INDEX_NONE ? FString() : Authority.Left(Close + 1);
	}
	else
	{
		int32 Colon = INDEX_NONE;
		if (Authority.FindChar(TEXT(':'), Colon))
		{
			Host = Authority.Left(Colon);
		}
	}
	return Host.Equals(TEXT("127.0.0.1"), ESearchCase::IgnoreCase)
		|| Host.Equals(TEXT("localhost"), ESearchCase::IgnoreCase)
		|| Host.Equals(TEXT("[::1]"), ESearchCase::IgnoreCase);
}
