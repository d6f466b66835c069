// The main menu's page per account state and the sign-in page's checks, before any widget.

#include "QIRNMenuWidgetChecks.h"
#include "QIRNOnline.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

// Initial and SigningIn share page 0, so the sign-in page shows for SignedOut alone and page 2 for
// a signed-in account.
TEST(MenuChecks, EachAccountStateShowsItsPage)
{
	EXPECT_EQ(QIRNMenuWidgetChecks::PageFor(EQIRNAccountState::Initial), 0);
	EXPECT_EQ(QIRNMenuWidgetChecks::PageFor(EQIRNAccountState::SignedOut), 1);
	EXPECT_EQ(QIRNMenuWidgetChecks::PageFor(EQIRNAccountState::SigningIn), 0);
	EXPECT_EQ(QIRNMenuWidgetChecks::PageFor(EQIRNAccountState::SignedIn), 2);
}

// The name is checked first, then the password's length, then the confirmation, and the first
// failure gives the message: "ab" with "short" fails twice but reports the name.
TEST(MenuChecks, SignInEntryIsCheckedInOrderBeforeAnythingIsSent)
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
	// The limits are tested from both sides: 16 characters pass and 17 fail for a name, 8 pass and
	// 7 fail for a password. Spaces round a name are cut before it is checked, but those in a
	// password count, so two on each side of "pass" make 8. The confirmation matters only with
	// bCreate set.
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
		const FString Message = QIRNMenuWidgetChecks::CheckSignIn(Case.Name, Case.Password, Case.Confirmation, Case.bCreate, Name);
		const std::string What = std::string(TCHAR_TO_UTF8(Case.Name)) + " / " + TCHAR_TO_UTF8(Case.Password) + " / " + TCHAR_TO_UTF8(Case.Confirmation);
		EXPECT_EQ(Message, FString(Case.Message)) << What;
		// A null SentName marks an entry that is refused; what it leaves in Name is not checked.
		if (Case.SentName)
		{
			// FString's == ignores letter case, so Equals with CaseSensitive is needed to show
			// that the name goes out as it was typed.
			EXPECT_TRUE(Name.Equals(Case.SentName, ESearchCase::CaseSensitive)) << What << " sends " << TCHAR_TO_UTF8(*Name);
		}
	}
}
