/*
 * Logs a local user in by posting their token to the configured address and taking the product
 * user id from the JSON reply. Login builds the request, its completion hands the reply to
 * OnChecked, and that either stores an id in Users or goes through Fail, which clears the slot.
 * Both ends broadcast the login event. The static functions read the engine configuration to tell
 * whether the subsystem should exist and which address it asks.
 */
#include "OnlineSubsystemEOS.h"

#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/NetworkUrl.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	const TCHAR* const SettingsSection = TEXT("/Script/OnlineSubsystemEOS.EOSSettings");
	const TCHAR* const ExternalAuthType = TEXT("externalauth:OpenIdAccessToken");
	constexpr int32 MinProductIdLength = 9;
	constexpr float CheckTimeoutSeconds = 15.0f;
	// A product user id is 32 hexadecimal digits.
	constexpr int32 PuidLength = 32;

	// Accepts either letter case but no dashes, braces or spaces, so a reply can't put other text
	// into a stored id.
	bool IsPuid(const FString& Text)
	{
		if (Text.Len() != PuidLength)
		{
			return false;
		}
		for (const TCHAR Char : Text)
		{
			if (!((Char >= '0' && Char <= '9') || (Char >= 'a' && Char <= 'f') || (Char >= 'A' && Char <= 'F')))
			{
				return false;
			}
		}
		return true;
	}

	// The value of "ProductId=" in an Artifacts entry, which reads "(Key=Value,Key=Value,...)".
	FString ProductIdOf(const FString& Entry)
	{
		// For (Name=Live,ProductId="abc123def") the text after the 10 characters of "ProductId="
		// is cut at the ')', then loses its quotes, leaving abc123def: 9 characters, just enough
		// for IsConfigured.
		const int32 At = Entry.Find(TEXT("ProductId="), ESearchCase::IgnoreCase);
		if (At == INDEX_NONE)
		{
			return FString();
		}
		FString Value = Entry.RightChop(At + 10);
		int32 End = Value.Len();
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			if (Value[Index] == ',' || Value[Index] == ')')
			{
				End = Index;
				break;
			}
		}
		FString Id = Value.Left(End).TrimStartAndEnd();
		// A lone quote both starts and ends with a quote; the length check keeps Mid from getting
		// a count of -1.
		if (Id.Len() >= 2 && Id.StartsWith(TEXT("\"")) && Id.EndsWith(TEXT("\"")))
		{
			Id = Id.Mid(1, Id.Len() - 2);
		}
		return Id;
	}

	class FOnlineIdentityEOS : public IOnlineIdentity, public TSharedFromThis<FOnlineIdentityEOS>
	{
	public:
		explicit FOnlineIdentityEOS(const FString& InCheckUrl) : CheckUrl(InCheckUrl) {}

		bool Login(int32 LocalUserNum, const FOnlineAccountCredentials& Credentials) override
		{
			FNetworkUrl Address;
			// The token is a credential, so it leaves only over https or to this machine.
			const bool bPrivate = FNetworkUrl::Parse(CheckUrl, Address) && (Address.IsSecure() || Address.IsLoopback());
			if (!Credentials.Type.Equals(ExternalAuthType, ESearchCase::IgnoreCase) || Credentials.Token.IsEmpty() || !bPrivate)
			{
				Fail(LocalUserNum, !bPrivate ? TEXT("The EOS login service can't be reached safely.") : TEXT("These credentials can't log in to EOS."));
				return false;
			}
			const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
			Body->SetStringField(TEXT("ticket"), Credentials.Token);
			FString Text;
			// Going through the JSON writer escapes quotes and backslashes in the token.
			FJsonSerializer::Serialize(Body, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
			const FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(CheckUrl);
			Request->SetVerb(TEXT("POST"));
			Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
			Request->SetContentAsString(Text);
			Request->SetTimeout(CheckTimeoutSeconds);
			// The running request may outlive this identity. A weak pointer doesn't prolong its
			// life, and pinning it in the callback keeps it alive through OnChecked.
			const TWeakPtr<FOnlineIdentityEOS> Weak = AsShared();
			Request->OnProcessRequestComplete().BindLambda([Weak, LocalUserNum](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
				{
					if (const TSharedPtr<FOnlineIdentityEOS> Identity = Weak.Pin())
					{
						// A failed connection is passed on as a null response, which OnChecked
						// reports as no answer.
						Identity->OnChecked(LocalUserNum, bConnected ? Response : nullptr);
					}
				});
			// The result can be ignored: a new request that can't be made still gets its failed
			// completion.
			Request->ProcessRequest();
			return true;
		}

		bool Logout(int32 LocalUserNum) override
		{
			Users[Clamp(LocalUserNum)].Reset();
			return true;
		}

		FUniqueNetIdPtr GetUniquePlayerId(int32 LocalUserNum) const override { return Users[Clamp(LocalUserNum)]; }

	private:
		void OnChecked(int32 LocalUserNum, const FHttpResponsePtr& Response)
		{
			TSharedPtr<FJsonObject> Json;
			FString Puid;
			// The checks run left to right, so the reply is parsed only after a 200, and Puid is
			// tested only once it was read.
			if (Response.IsValid() && Response->GetResponseCode() == 200
				&& FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Response->GetContentAsString()), Json) && Json->TryGetStringField(TEXT("puid"), Puid)
				&& IsPuid(Puid))
			{
				const FUniqueNetIdPtr Id = MakeShared<const FUniqueNetId>(TEXT("EOS|") + Puid);
				// Stored before the broadcast so listeners can already read it from
				// GetUniquePlayerId. The local Id keeps the object alive even if a listener logs
				// the user out meanwhile.
				Users[Clamp(LocalUserNum)] = Id;
				TriggerOnLoginCompleteDelegates(LocalUserNum, true, *Id, FString());
				return;
			}
			Fail(LocalUserNum, Response.IsValid() ? TEXT("EOS didn't accept the login.") : TEXT("The EOS login service didn't answer."));
		}

		void Fail(int32 LocalUserNum, const FString& Error)
		{
			// A failed login also forgets the id of an earlier successful one.
			Users[Clamp(LocalUserNum)].Reset();
			// The event takes a reference and so can't carry null; failure is shown by an empty
			// id.
			const FUniqueNetId Nobody{FString()};
			TriggerOnLoginCompleteDelegates(LocalUserNum, false, Nobody, Error);
		}

		FString CheckUrl;
		// Indexed through Clamp: user -1 shares slot 0 and user 7 shares slot 3.
		FUniqueNetIdPtr Users[MaxLocalPlayers];
	};
}

FOnlineSubsystemEOS::FOnlineSubsystemEOS(const FString& TicketCheckUrl)
	: Identity(MakeShared<FOnlineIdentityEOS>(TicketCheckUrl))
{
}

bool FOnlineSubsystemEOS::IsConfigured()
{
	TArray<FString> Artifacts;
	if (GConfig)
	{
		GConfig->GetArray(SettingsSection, TEXT("Artifacts"), Artifacts, GEngineIni);
	}
	for (const FString& Entry : Artifacts)
	{
		// One long enough entry suffices; an entry without a ProductId yields an empty text and is
		// passed over.
		if (ProductIdOf(Entry).Len() >= MinProductIdLength)
		{
			return true;
		}
	}
	return false;
}

FString FOnlineSubsystemEOS::ConfiguredTicketCheckUrl()
{
	FString Url;
	if (GConfig)
	{
		GConfig->GetString(SettingsSection, TEXT("TicketCheckURL"), Url, GEngineIni);
	}
	return Url;
}

FName FOnlineSubsystemEOS::GetSubsystemName() const
{
	return FName(TEXT("EOS"));
}
