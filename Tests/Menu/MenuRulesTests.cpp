// The main menu's page per account state and the sign-in page's checks, before any widget.

#include "QIRNMenuWidgetRules.h"
#include "QIRNOnline.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

// The numbers are positions in the menu's page switcher, so the order of the pages there and these
// answers have to agree.
TEST(MenuRules, EachAccountStateShowsItsPage)
{
	EXPECT_EQ(QIRNMenuWidgetRules::PageFor(EQIRNAccountState::Initial), 0);
	EXPECT_EQ(QIRNMenuWidgetRules::PageFor(EQIRNAccountState::SignedOut), 1);
	EXPECT_EQ(QIRNMenuWidgetRules::PageFor(EQIRNAccountState::SigningIn), 0);
	EXPECT_EQ(QIRNMenuWidgetRules::PageFor(EQIRNAccountState::SignedIn), 2);
}

TEST(MenuRules, SignInEntryIsCheckedInOrderBeforeAnythingIsSent)
{
	const TCHAR* BadName = TEXT("Usernames are 3-16 letters, numbers or _.");
	const TCHAR* ShortPassword = TEXT("Passwords are at least 8 characters.");
	const TCHAR* NoMatch = TEXT("The two passwords don't match.");
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Password;
		const TCHAR* Confirmation;
		bool bCreate;
		const TCHAR* Message;
		const TCHAR* SentName;
	};
	// The letters allowed in a name are the plain ASCII ones: the row with an o-umlaut is refused
	// although its four letters are within the length limits.
	const FCase Cases[] = {
		{TEXT("ab"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("abc"), TEXT("hunter22"), TEXT(""), false, TEXT(""), TEXT("abc")},
		{TEXT("  abc "), TEXT("hunter22"), TEXT(""), false, TEXT(""), TEXT("abc")},
		{TEXT("Night_Owl_123456"), TEXT("hunter22"), TEXT(""), false, TEXT(""), TEXT("Night_Owl_123456")},
		{TEXT("Night_Owl_1234567"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("ab c"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("ab-c"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("J\u00f6rn"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("a/../b"), TEXT("hunter22"), TEXT(""), false, BadName, nullptr},
		{TEXT("ab"), TEXT("short"), TEXT(""), false, BadName, nullptr},
		{TEXT("abc"), TEXT("hunter2"), TEXT(""), false, ShortPassword, nullptr},
		{TEXT("abc"), TEXT("  pass  "), TEXT(""), false, TEXT(""), TEXT("abc")},
		{TEXT("abc"), TEXT("hunter2"), TEXT("other"), true, ShortPassword, nullptr},
		{TEXT("abc"), TEXT("hunter22"), TEXT("something else"), false, TEXT(""), TEXT("abc")},
		{TEXT("abc"), TEXT("hunter22"), TEXT("hunter22"), true, TEXT(""), TEXT("abc")},
		{TEXT("abc"), TEXT("Hunter22"), TEXT("hUNTER22"), true, TEXT(""), TEXT("abc")},
		{TEXT("abc"), TEXT("hunter22"), TEXT("hunter2"), true, NoMatch, nullptr},
		{TEXT("abc"), TEXT("hunter22"), TEXT("hunter222"), true, NoMatch, nullptr},
		{TEXT("abc"), TEXT("hunter22"), TEXT("hunter23"), true, NoMatch, nullptr},
		{TEXT("abc"), TEXT("hunter22"), TEXT(" hunter22"), true, NoMatch, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		FString Name;
		const FString Message = QIRNMenuWidgetRules::CheckSignIn(Case.Name, Case.Password, Case.Confirmation, Case.bCreate, Name);
		const std::string What = std::string(TCHAR_TO_UTF8(Case.Name)) + " / " + TCHAR_TO_UTF8(Case.Password) + " / " + TCHAR_TO_UTF8(Case.Confirmation);
		// Both sides are turned into UTF-8 strings, whose comparison is exact, because FString's
		// == would ignore letter case.
		EXPECT_EQ(Utf8(Message), Utf8(Case.Message)) << What;
		if (Case.SentName)
		{
			EXPECT_EQ(Utf8(Name), Utf8(Case.SentName)) << What;
		}
	}
}

namespace
{
FQIRNFriend Friend(const TCHAR* Name, bool bOnline, bool bHosting, const TCHAR* Status)
{
	FQIRNFriend Out;
	Out.Name = Name;
	Out.bOnline = bOnline;
	Out.bHosting = bHosting;
	Out.Status = Status;
	return Out;
}

// Sets the ids alone, which is enough for the invite key and the check for new invites; the other
// fields keep their defaults.
TArray<FQIRNInvite> Invites(std::initializer_list<int32> Ids)
{
	TArray<FQIRNInvite> Out;
	for (int32 Id : Ids)
	{
		FQIRNInvite Invite;
		Invite.Id = Id;
		Out.Add(Invite);
	}
	return Out;
}
}

// The key is each id in list order followed by a comma, so the previous list can be kept as one
// string and an id looked up in it.
TEST(MenuRules, InviteKeyListsTheIdsAndANewIdIsToldFromOneSeenBefore)
{
	EXPECT_EQ(Utf8(QIRNMenuWidgetRules::InviteKey(Invites({12, 7}))), "12,7,");
	EXPECT_EQ(Utf8(QIRNMenuWidgetRules::InviteKey(Invites({}))), "");
	struct FCase
	{
		const TCHAR* Previous;
		// The list's numbers live as long as Cases, since they are created in its own declaration.
		// A row copied out to outlive Cases would be left with a dangling Now.
		std::initializer_list<int32> Now;
		bool bNew;
	};
	// Whole ids have to match: 2 is new after "12," although "2," is the end of that text, and 12
	// is new after "2,". A changed order or a vanished invite is not new.
	const FCase Cases[] = {
		{TEXT(""), {7}, true},
		{TEXT("12,"), {2, 12}, true},
		{TEXT("2,"), {12}, true},
		{TEXT("12,7,"), {7}, false},
		{TEXT("12,7,"), {7, 12}, false},
		{TEXT("12,7,"), {}, false},
		{TEXT(""), {}, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(QIRNMenuWidgetRules::HasNewInvite(Case.Previous, Invites(Case.Now)), Case.bNew)
			<< TCHAR_TO_UTF8(Case.Previous) << " -> " << TCHAR_TO_UTF8(*QIRNMenuWidgetRules::InviteKey(Invites(Case.Now)));
	}
}

// The mode decides the wording: pvp in either letter case is DEATHMATCH, and the other values
// tried, even an empty one or pvpx, fall back to CO-OP.
TEST(MenuRules, InviteLineNamesTheModeAndKeepsTheSendersNameAsText)
{
	struct FCase
	{
		const TCHAR* From;
		const TCHAR* Mode;
		const TCHAR* Line;
	};
	// The last row shows that a sender's name is neither expanded as a format nor stripped of its
	// markup.
	const FCase Cases[] = {
		{TEXT("ann"), TEXT("pvp"), TEXT("ann invited you to DEATHMATCH")},
		{TEXT("ann"), TEXT("PVP"), TEXT("ann invited you to DEATHMATCH")},
		{TEXT("bob"), TEXT("coop"), TEXT("bob invited you to CO-OP")},
		{TEXT("bob"), TEXT(""), TEXT("bob invited you to CO-OP")},
		{TEXT("<b>%s</>"), TEXT("pvpx"), TEXT("<b>%s</> invited you to CO-OP")},
	};
	for (const FCase& Case : Cases)
	{
		FQIRNInvite Invite;
		Invite.From = Case.From;
		Invite.Mode = Case.Mode;
		EXPECT_EQ(Utf8(QIRNMenuWidgetRules::InviteLine(Invite)), Utf8(Case.Line)) << TCHAR_TO_UTF8(Case.From) << " " << TCHAR_TO_UTF8(Case.Mode);
	}
}

// The panel rebuilds its rows when this key changes, so each thing a row shows has to be part of
// it.
TEST(MenuRules, FriendsKeyChangesWithWhatARowShowsButNotWithLetterCase)
{
	const TArray<FString> Incoming = {TEXT("cat")};
	const TArray<FString> Outgoing = {TEXT("dan")};
	const TArray<FQIRNFriend> Friends = {Friend(TEXT("ann"), true, false, TEXT("In the menu")), Friend(TEXT("bob"), false, false, TEXT("Offline"))};
	const FString Key = QIRNMenuWidgetRules::FriendsKey(Incoming, Outgoing, Friends);
	// Each entry starts with a letter for its list, i, o or f. A friend adds the name, a digit
	// each for online and hosting, and the status: ann, online and not hosting, gives fann10In the
	// menu.
	EXPECT_EQ(Utf8(Key), "icatodanfann10In the menufbob00Offline");

	TArray<FQIRNFriend> Hosting = Friends;
	Hosting[0].bHosting = true;
	TArray<FQIRNFriend> Offline = Friends;
	Offline[0].bOnline = false;
	TArray<FQIRNFriend> Moved = Friends;
	Moved[0].Status = TEXT("Playing co-op");
	TArray<FQIRNFriend> Shouting = Friends;
	Shouting[0].Status = TEXT("IN THE MENU");
	EXPECT_NE(QIRNMenuWidgetRules::FriendsKey(Incoming, Outgoing, Hosting), Key);
	EXPECT_NE(QIRNMenuWidgetRules::FriendsKey(Incoming, Outgoing, Offline), Key);
	EXPECT_NE(QIRNMenuWidgetRules::FriendsKey(Incoming, Outgoing, Moved), Key);
	// The keys are compared with FString's ==, which ignores letter case.
	EXPECT_EQ(QIRNMenuWidgetRules::FriendsKey(Incoming, Outgoing, Shouting), Key) << "a change of letter case rebuilds nothing";
	// Here cat moves from the i list to the o list; those letters keep the keys apart although the
	// names and their order are the same.
	EXPECT_NE(QIRNMenuWidgetRules::FriendsKey({}, {TEXT("cat"), TEXT("dan")}, Friends), Key) << "a request that was received is not one that was sent";
	EXPECT_EQ(Utf8(QIRNMenuWidgetRules::FriendsKey({}, {}, {})), "");
}
