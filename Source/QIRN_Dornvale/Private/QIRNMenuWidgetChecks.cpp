/*
 * Chooses the menu page for an account state and checks sign-in input, keeping no state between
 * calls.
 */
#include "QIRNMenuWidgetChecks.h"

#include "Misc/PlainName.h"
#include "QIRNOnline.h"

namespace
{
const int32 MinNameLength = 3;
const int32 MaxNameLength = 16;
const int32 MinPasswordLength = 8;
}

int32 QIRNMenuWidgetChecks::PageFor(EQIRNAccountState State)
{
	switch (State)
	{
	case EQIRNAccountState::SignedIn:
		return MainPage;
	case EQIRNAccountState::SignedOut:
		return SignInPage;
	// Any state but signed in or signed out, such as SigningIn, shows the waiting page.
	default:
		return WaitingPage;
	}
}

FString QIRNMenuWidgetChecks::CheckSignIn(const FString& NameText, const FString& Password, const FString& Confirmation, bool bCreate, FString& OutName)
{
	// OutName is trimmed even when a check fails. The first failing check decides the text; an
	// empty result means success.
	OutName = NameText.TrimStartAndEnd();
	if (OutName.Len() < MinNameLength || !FPlainName::IsValid(OutName, MaxNameLength))
	{
		return TEXT("Usernames are 3-16 letters, numbers or _.");
	}
	if (Password.Len() < MinPasswordLength)
	{
		return TEXT("Passwords are at least 8 characters.");
	}
	// Letter case is ignored here, as the menu has always compared the two boxes.
	if (bCreate && !Confirmation.Equals(Password, ESearchCase::IgnoreCase))
	{
		return TEXT("The two passwords don't match.");
	}
	return FString();
}
