/*
 * Signs the player in and out and keeps the account token between runs. A sign-in comes from typed
 * details, from the command line, or from a remembered token that CheckSession puts to the site;
 * success ends in SetSignedIn, which then starts the EOS login. Both SetSignedIn and ClearSession
 * raise SessionSerial, and a reply handler compares the number it captured with the current one,
 * so late replies can't touch a newer session.
 */
#include "QIRNOnline.h"
#include "QIRNNetLibrary.h"

#include "CredentialStore.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"

namespace
{
	// The credential-store entry of the remembered sign-in.
	const TCHAR* const RememberedTokenKey = TEXT("AccountToken");
	// The settings key that held the token before the credential store did.
	const TCHAR* const SettingsSection = TEXT("QIRN");
	const TCHAR* const LegacyTokenKey = TEXT("AccountToken");
	constexpr int32 MaxLabelLength = 60;
	constexpr float SessionNoticeSeconds = 8.0f;
	constexpr float SessionRetrySeconds = 10.0f;
}

void UQIRNOnline::SignIn(const FString& Name, const FString& Password, bool bCreate, FQIRNResultCallback Callback)
{
	const FString TrimmedName = Name.TrimStartAndEnd();
	const TSharedPtr<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("name"), TrimmedName);
	Body->SetStringField(TEXT("password"), Password);
	Body->SetStringField(TEXT("client"), TEXT("game"));
	// "Game on " takes 8 of the 60 characters, so at most 52 of the computer name are left.
	Body->SetStringField(TEXT("label"), FString::Printf(TEXT("Game on %s"), FPlatformProcess::ComputerName()).Left(MaxLabelLength));

	AccountState = EQIRNAccountState::SigningIn;
	// Raised before the request goes out, so of two overlapping attempts only the later one can
	// change the account state. The earlier one still gets its callback, as a failure.
	const uint32 AttemptSession = ++SessionSerial;
	OnChanged.Broadcast();

	Request(TEXT("POST"), bCreate ? TEXT("/api/auth/register") : TEXT("/api/auth/login"), Body,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, Callback, TrimmedName, AttemptSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			// A later sign-in, sign-out or attempt has taken over: this reply changes nothing.
			const bool bCurrent = AttemptSession == SessionSerial;
			FString NewToken;
			FString NewName;
			if (Json.IsValid())
			{
				Json->TryGetStringField(TEXT("token"), NewToken);
				Json->TryGetStringField(TEXT("name"), NewName);
			}
			// A success code without a token counts as a failure, since no later request could be
			// signed with it.
			if (bCurrent && (HttpCode == 200 || HttpCode == 201) && !NewToken.IsEmpty())
			{
				SetSignedIn(NewName.IsEmpty() ? TrimmedName : NewName, NewToken, bKeepToken);
				Callback.ExecuteIfBound(true, FString());
				return;
			}
			if (bCurrent)
			{
				AccountState = EQIRNAccountState::SignedOut;
				OnChanged.Broadcast();
			}
			Callback.ExecuteIfBound(false, ErrorText(HttpCode, Json));
		}),
		false);
}

void UQIRNOnline::SetSignedIn(const FString& Name, const FString& InToken, bool bPersist)
{
	Token = InToken;
	AccountName = Name;
	AccountState = EQIRNAccountState::SignedIn;
	// Makes replies to requests sent before this point stale, including those sent while the
	// sign-in was still under way.
	++SessionSerial;
	// What an earlier sign-in received is not this account's.
	Friends.Empty();
	IncomingRequests.Empty();
	OutgoingRequests.Empty();
	Invites.Empty();
	// Drops the waiting times an earlier sign-in left behind.
	NextPresence = 0.0;
	NextFriendsPoll = 0.0;
	// A run that signed in from the command line remembers nothing, so that it leaves the
	// remembered sign-in as it found it.
	if (bPersist && bKeepToken)
	{
		FCredentialStore::Write(RememberedTokenKey, Token);
	}
	UQIRNNetLibrary::SetSavedPlayerName(AccountName);
	OnChanged.Broadcast();
	// Has to follow the raised serial: LoginEos captures it, and a ticket requested under the old
	// number would be thrown away.
	LoginEos();
}

void UQIRNOnline::CheckSession()
{
	AccountState = EQIRNAccountState::SigningIn;
	OnChanged.Broadcast();

	// The check doesn't raise the serial; it only notes it, so a sign-in started meanwhile wins.
	const uint32 CheckedSession = SessionSerial;
	Request(TEXT("GET"), TEXT("/api/me"), nullptr,
		FQIRNRequestHandler::CreateWeakLambda(this, [this, CheckedSession](int32 HttpCode, TSharedPtr<FJsonObject> Json)
		{
			if (CheckedSession != SessionSerial)
			{
				return;
			}
			if (HttpCode == 200)
			{
				FString Name;
				if (Json.IsValid())
				{
					Json->TryGetStringField(TEXT("name"), Name);
				}
				SetSignedIn(Name, Token, true);
			}
			else if (HttpCode == 401)
			{
				// Only a 401 means the site refused the token, so only then is it forgotten. Other
				// failures, such as no connection, keep it and try again after 10 seconds.
				ClearSession();
			}
			else
			{
				AccountState = EQIRNAccountState::SignedOut;
				SetNotice(ErrorText(HttpCode, Json), SessionNoticeSeconds);
				ScheduleSessionRetry();
			}
		}),
		true);
}

void UQIRNOnline::ScheduleSessionRetry()
{
	// Replaces a retry still waiting, so no more than one is pending.
	FTSTicker::RemoveTicker(RetryHandle);
	RetryHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float)
	{
		RetryHandle.Reset();
		// During the wait the player may have signed in by hand or signed out, which leaves
		// nothing to retry.
		if (AccountState == EQIRNAccountState::SignedOut && !Token.IsEmpty())
		{
			CheckSession();
		}
		// Returning false makes the ticker run once.
		return false;
	}), SessionRetrySeconds);
}

void UQIRNOnline::ClearSession()
{
	Token.Empty();
	AccountName.Empty();
	AccountState = EQIRNAccountState::SignedOut;
	EosState = EQIRNEosState::None;
	++SessionSerial;
	Friends.Empty();
	IncomingRequests.Empty();
	OutgoingRequests.Empty();
	Invites.Empty();
	HostJoinCode.Empty();
	RegisteredWorld.Reset();
	if (bKeepToken)
	{
		ForgetRememberedToken();
	}
	OnChanged.Broadcast();
}

void UQIRNOnline::SignOutLocal()
{
	// Must come before ClearSession, which empties both the join code tested here and the token
	// the stop request needs.
	if (!HostJoinCode.IsEmpty())
	{
		StopHosting();
	}
	ClearSession();
	OnChanged.Broadcast();
}

void UQIRNOnline::SignOut()
{
	// Sent before the sign-in is cleared, so it carries the token.
	if (!Token.IsEmpty())
	{
		Request(TEXT("POST"), TEXT("/api/auth/logout"), nullptr, FQIRNRequestHandler(), true);
	}
	LogoutEos();
	ClearSession();
	const UWorld* World = GetGameInstance() ? GetGameInstance()->GetWorld() : nullptr;
	if (World && !World->GetMapName().Contains(TEXT("L_QIRN_Menu")))
	{
		UQIRNNetLibrary::LeaveToMenu(World);
	}
}

void UQIRNOnline::SignInAtStart()
{
	const TCHAR* CommandLine = FCommandLine::Get();
	FString User;
	FString Password;
	// The false lets a value run on past commas and closing brackets, which a password may
	// contain.
	if (FParse::Value(CommandLine, TEXT("QIRNUser="), User, false) && FParse::Value(CommandLine, TEXT("QIRNPass="), Password, false))
	{
		// From here on the run neither writes nor deletes the remembered token, not even when
		// ClearSession runs.
		bKeepToken = false;
		SignIn(User, Password, false, FQIRNResultCallback());
		return;
	}

	Token = ReadRememberedToken();
	if (!Token.IsEmpty())
	{
		CheckSession();
	}
	else
	{
		AccountState = EQIRNAccountState::SignedOut;
	}
}

FString UQIRNOnline::ReadRememberedToken()
{
	FString Stored;
	if (!FCredentialStore::Read(RememberedTokenKey, Stored))
	{
		Stored.Empty();
	}
	FString Legacy;
	if (!GConfig || !GConfig->GetString(SettingsSection, LegacyTokenKey, Legacy, GGameUserSettingsIni) || Legacy.IsEmpty())
	{
		// Nothing is left to move, so the store's answer stands, even if empty.
		return Stored;
	}
	// A token left in the settings file moves into the store; the file lets go of it only once
	// the store holds a token.
	const bool bStoreHoldsOne = !Stored.IsEmpty() || FCredentialStore::Write(RememberedTokenKey, Legacy);
	if (bStoreHoldsOne)
	{
		GConfig->SetString(SettingsSection, LegacyTokenKey, TEXT(""), GGameUserSettingsIni);
		GConfig->Flush(false, GGameUserSettingsIni);
	}
	// If the store is empty and can't be written, the settings token is still used for this run
	// and stays in the file for the next start.
	return Stored.IsEmpty() ? Legacy : Stored;
}

void UQIRNOnline::ForgetRememberedToken()
{
	FCredentialStore::Delete(RememberedTokenKey);
	if (GConfig)
	{
		// Both places are emptied; a token left in the settings would be moved back into the store
		// at the next start.
		GConfig->SetString(SettingsSection, LegacyTokenKey, TEXT(""), GGameUserSettingsIni);
		GConfig->Flush(false, GGameUserSettingsIni);
	}
}
