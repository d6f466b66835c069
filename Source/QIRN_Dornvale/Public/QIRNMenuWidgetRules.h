#pragma once

#include "CoreMinimal.h"

enum class EQIRNAccountState : uint8;
struct FQIRNFriend;
struct FQIRNInvite;

// The main menu's rules that need no widget: which page an account state shows, the sign-in
// page's own checks before anything is sent, the friends list's key, and the invite notices' key
// and text. Keys are compared as FString compares, without regard to letter case.
namespace QIRNMenuWidgetRules
{
	// The menu's pages, by their index in the page switcher.
	constexpr int32 WaitingPage = 0;
	constexpr int32 SignInPage = 1;
	constexpr int32 MainPage = 2;

	// Signed in: the main page; signed out: the sign-in page; otherwise the waiting page.
	int32 PageFor(EQIRNAccountState State);

	// The sign-in or account-creation entry as typed. OutName is the name trimmed of white space
	// at both ends; the password is taken as typed, and the confirmation counts only when
	// creating. Empty when the entry may be sent, else the message for the player.
	FString CheckSignIn(const FString& NameText, const FString& Password, const FString& Confirmation, bool bCreate, FString& OutName);

	// The key of the friends list, which is rebuilt only when it changes: "i" and the name of each
	// incoming request, "o" and the name of each sent one, then "f", name, online (0 or 1),
	// hosting (0 or 1) and status of each friend.
	FString FriendsKey(const TArray<FString>& Incoming, const TArray<FString>& Outgoing, const TArray<FQIRNFriend>& Friends);

	// The key of the invite notices: each id in decimal followed by ",", in order ("12,7,").
	FString InviteKey(const TArray<FQIRNInvite>& Invites);
	// Whether some invite's id is not among the ids of the previous key (compared whole).
	bool HasNewInvite(const FString& PreviousKey, const TArray<FQIRNInvite>& Invites);
	// "<From> invited you to DEATHMATCH" for the mode "pvp" (any case), else "... to CO-OP". The
	// sender's name is kept as sent: the card shows it as plain text.
	FString InviteLine(const FQIRNInvite& Invite);
}
