/*
 * Makes the menu's decisions from the arguments alone, without touching a widget: which page to
 * show, whether sign-in input is acceptable, and whether lists have changed. The lists are turned
 * into text keys that can be compared cheaply. HasNewInvite takes apart the text that InviteKey
 * wrote, so both must keep the same comma format.
 */
#include "QIRNMenuWidgetRules.h"

#include "Misc/PlainName.h"
#include "QIRNOnline.h"

namespace
{
const int32 MinNameLength = 3;
const int32 MaxNameLength = 16;
const int32 MinPasswordLength = 8;
}

int32 QIRNMenuWidgetRules::PageFor(EQIRNAccountState State)
{
	switch (State)
	{
	case EQIRNAccountState::SignedIn:
		return MainPage;
	case EQIRNAccountState::SignedOut:
		return SignInPage;
	// Any state other than signed in or signed out waits.
	default:
		return WaitingPage;
	}
}

FString QIRNMenuWidgetRules::CheckSignIn(const FString& NameText, const FString& Password, const FString& Confirmation, bool bCreate, FString& OutName)
{
	// Set before any check, so the caller receives the trimmed name even when an error is
	// returned. An empty return value means the input passed.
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

// The prefixes i, o and f keep a name's move from one list to another visible: Ann goes from
// "iAnn" to "fAnn10" once she is an online friend who is not hosting, with an empty status.
FString QIRNMenuWidgetRules::FriendsKey(const TArray<FString>& Incoming, const TArray<FString>& Outgoing, const TArray<FQIRNFriend>& Friends)
{
	FString Key;
	for (const FString& Name : Incoming)
	{
		Key += TEXT("i") + Name;
	}
	for (const FString& Name : Outgoing)
	{
		Key += TEXT("o") + Name;
	}
	for (const FQIRNFriend& Friend : Friends)
	{
		Key += FString::Printf(TEXT("f%s%d%d%s"), *Friend.Name, Friend.bOnline ? 1 : 0, Friend.bHosting ? 1 : 0, *Friend.Status);
	}
	return Key;
}

FString QIRNMenuWidgetRules::InviteKey(const TArray<FQIRNInvite>& Invites)
{
	FString Key;
	for (const FQIRNInvite& Invite : Invites)
	{
		Key += FString::FromInt(Invite.Id) + TEXT(",");
	}
	return Key;
}

bool QIRNMenuWidgetRules::HasNewInvite(const FString& PreviousKey, const TArray<FQIRNInvite>& Invites)
{
	TArray<FString> Previous;
	// Empty pieces are dropped, so "4,7," gives 4 and 7. Invites 7 and 9 then count as new because
	// of 9, while 7 alone does not.
	PreviousKey.ParseIntoArray(Previous, TEXT(","), true);
	for (const FQIRNInvite& Invite : Invites)
	{
		if (!Previous.Contains(FString::FromInt(Invite.Id)))
		{
			return true;
		}
	}
	return false;
}

FString QIRNMenuWidgetRules::InviteLine(const FQIRNInvite& Invite)
{
	const TCHAR* ModeName = Invite.Mode.Equals(TEXT("pvp"), ESearchCase::IgnoreCase) ? TEXT("DEATHMATCH") : TEXT("CO-OP");
	return FString::Printf(TEXT("%s invited you to %s"), *Invite.From, ModeName);
}
