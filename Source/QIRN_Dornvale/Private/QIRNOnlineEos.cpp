/*
 * Logs the signed-in account into Epic Online Services. The site issues a ticket, the EOS identity
 * interface takes it as an OpenID access token, and OnEosLoginComplete records the outcome in
 * EosState. RenewEosLogin repeats the whole path when a login has aged or failed. Hosting and
 * joining over EOS depend on EosState being Ready.
 */
#include "QIRNOnline.h"

#include "HAL/PlatformTime.h"
#include "Interfaces/OnlineIdentityInterface.h"
#include "Misc/ConfigCacheIni.h"
#include "OnlineSubsystem.h"
#include "QIRNJson.h"

namespace
{
	const TCHAR* const EosSettingsSection = TEXT("/Script/OnlineSubsystemEOS.EOSSettings");
	constexpr int32 MinProductIdLength = 9;
	constexpr int32 ProductUserIdLength = 32;
	constexpr double RenewReadySeconds = 2400.0;
	constexpr double RetryFailedSeconds = 60.0;

	// The first Artifacts entry with a "ProductId=" of more than 8 characters counts.
	bool HasEosProduct()
	{
		TArray<FString> Artifacts;
		if (GConfig)
		{
			GConfig->GetArray(EosSettingsSection, TEXT("Artifacts"), Artifacts, GEngineIni);
		}
		for (const FString& Entry : Artifacts)
		{
			const int32 At = Entry.Find(TEXT("ProductId="), ESearchCase::IgnoreCase);
			if (At == INDEX_NONE)
			{
				continue;
			}
			int32 Length = 0;
			// The 10 skips "ProductId=" itself, and the value ends at a comma, a closing bracket
			// or the end of the entry. "ProductId=abc," gives 3, below the minimum of 9, so the
			// search moves to the next entry.
			for (int32 Index = At + 10; Index < Entry.Len() && Entry[Index] != ',' && Entry[Index] != ')'; ++Index)
			{
				++Length;
			}
			if (Length >= MinProductIdLength)
			{
				return true;
			}
		}
		return false;
	}

	IOnlineIdentityPtr EosIdentity()
	{
		IOnlineSubsystem* Eos = IOnlineSubsystem::Get(FName(TEXT("EOS")));
		return Eos ? Eos->GetIdentityInterface() : nullptr;
	}
}

void UQIRNOnline::LoginEos()
{
	if (!HasEosProduct() || !IOnlineSubsystem::Get(FName(TEXT("EOS"))))
	{
		// RenewEosLogin doesn't act on this state, so no ticket is requested until the next
		// sign-in.
		EosState = EQIRNEosState::NotSetUp;
		OnChanged.Broadcast();
		return;
	}
	// A renewal stays Ready while it runs, so hosting and joining aren't interrupted.
	if (EosState != EQIRNEosState::Ready)
	{
		EosState = EQIRNEosState::Connecting;
	}
	LastEosAttempt = FPlatformTime::Seconds();
	OnChanged.Broadcast();

	const uint32 TicketSession = SessionSerial;
	Request(TEXT("POST"), TEXT("/api/eos/ticket"), nullptr,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, TicketSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// A ticket of an earlier sign-in logs nobody in.
			if (TicketSession != SessionSerial)
			{
				return;
			}
			const FString Ticket = QIRNJson::GetString(Json, TEXT("ticket"), FString());
			const IOnlineIdentityPtr Identity = EosIdentity();
			if (HttpCode != 200 || Ticket.IsEmpty() || !Identity.IsValid())
			{
				EosState = EQIRNEosState::Failed;
				EosError = ErrorText(HttpCode, Json);
				OnChanged.Broadcast();
				return;
			}
			// Bound once and kept across renewals; a second binding would run OnEosLoginComplete
			// twice for each login.
			if (!EosLoginHandle.IsValid())
			{
				EosLoginHandle = Identity->AddOnLoginCompleteDelegate_Handle(0, FOnLoginCompleteDelegate::CreateUObject(this, &UQIRNOnline::OnEosLoginComplete));
			}
			FOnlineAccountCredentials Credentials;
			Credentials.Type = TEXT("externalauth:OpenIdAccessToken");
			Credentials.Token = Ticket;
			Identity->Login(0, Credentials);
		}),
		true);
}

void UQIRNOnline::OnEosLoginComplete(int32 LocalUserNum, bool bWasSuccessful, const FUniqueNetId& UserId, const FString& Error)
{
	if (bWasSuccessful)
	{
		EosState = EQIRNEosState::Ready;
		EosError.Empty();
	}
	else
	{
		EosState = EQIRNEosState::Failed;
		EosError = Error;
	}
	// Counts the waiting time from the end of the login rather than from the ticket request.
	LastEosAttempt = FPlatformTime::Seconds();
	OnChanged.Broadcast();
}

void UQIRNOnline::RenewEosLogin()
{
	const double Since = FPlatformTime::Seconds() - LastEosAttempt;
	// A ready login is renewed after 2400 seconds, which is 40 minutes, and a failed one after 60
	// seconds. LoginEos resets the time at once, so calling this often doesn't start a second
	// renewal.
	if ((EosState == EQIRNEosState::Ready && Since > RenewReadySeconds) || (EosState == EQIRNEosState::Failed && Since > RetryFailedSeconds))
	{
		LoginEos();
	}
}

void UQIRNOnline::LogoutEos()
{
	if (const IOnlineIdentityPtr Identity = EosIdentity())
	{
		Identity->Logout(0);
	}
}

void UQIRNOnline::UnbindEos()
{
	if (const IOnlineIdentityPtr Identity = EosLoginHandle.IsValid() ? EosIdentity() : nullptr)
	{
		Identity->ClearOnLoginCompleteDelegate_Handle(0, EosLoginHandle);
	}
	EosLoginHandle.Reset();
}

FString UQIRNOnline::GetEosProductUserId() const
{
	const IOnlineIdentityPtr Identity = EosIdentity();
	const FUniqueNetIdPtr Id = Identity.IsValid() ? Identity->GetUniquePlayerId(0) : nullptr;
	if (!Id.IsValid())
	{
		return FString();
	}
	FString Text = Id->ToString();
	int32 Bar = INDEX_NONE;
	// Keeps what follows the last bar: "ab|cd" finds the bar at 2, drops 3 characters and leaves
	// "cd". That isn't 32 characters long, so the result would be empty, which callers take as no
	// id.
	if (Text.FindLastChar('|', Bar))
	{
		Text.RightChopInline(Bar + 1);
	}
	return Text.Len() == ProductUserIdLength ? Text : FString();
}
