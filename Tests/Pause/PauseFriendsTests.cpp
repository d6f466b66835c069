// The friends page: the join code card by net mode and the rows of online friends with their
// invite buttons.
#include "PauseFixture.h"

#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/HorizontalBox.h"
#include "Components/VerticalBox.h"

namespace
{
	// Name, status and button label (or "-") of each row; a note row gives its text.
	std::vector<std::string> Rows(UVerticalBox* FriendRows)
	{
		// Turns the page's rows into plain strings such as "Mara|hosting co-op|INVITE", so one
		// comparison covers their number, order and content.
		std::vector<std::string> Lines;
		for (UWidget* Row : FriendRows->GetAllChildren())
		{
			// A text block placed directly in the column is a note, such as the one shown when
			// nobody is online. Friend rows are borders, so the type tells the two apart.
			if (UTextBlock* Note = Cast<UTextBlock>(Row))
			{
				Lines.push_back(PauseTest::Text(Note));
				continue;
			}
			// A friend row is a border around a horizontal box. Its child 1 holds name above
			// status, and child 2 is the invite button.
			UHorizontalBox* Line = Cast<UHorizontalBox>(Cast<UBorder>(Row)->GetContent());
			UVerticalBox* Names = Cast<UVerticalBox>(Line->GetChildAt(1));
			// The cast gives null for anything that is not a button, and the label below then
			// becomes "-".
			UButton* Invite = Cast<UButton>(Line->GetChildAt(2));
			Lines.push_back(PauseTest::Text(Cast<UTextBlock>(Names->GetChildAt(0))) + "|" + PauseTest::Text(Cast<UTextBlock>(Names->GetChildAt(1))) + "|"
				+ (Invite ? PauseTest::Text(Cast<UTextBlock>(Invite->GetContent())) : std::string("-")));
		}
		return Lines;
	}
}

TEST_F(PauseTest, HostWithACodeListsOnlineFriendsWithInviteButtons)
{
	Play(TEXT("coop"), true);
	Online()->HostJoinCode = TEXT("K7QZ2P");
	// Jon is the offline one and gets no row, so Ida, third in this list, becomes row 1.
	Online()->Friends = {{TEXT("Mara"), TEXT("hosting co-op"), TEXT("coop"), true, true}, {TEXT("Jon"), TEXT("offline"), TEXT(""), false, false},
		{TEXT("Ida"), TEXT("menu"), TEXT(""), true, false}};
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("CodeTitle"))), "JOIN CODE");
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("CodeText"))), "K7QZ2P");
	EXPECT_EQ(Part<UTextBlock>(Menu, TEXT("CodeText"))->GetFont().Size, 50);
	UVerticalBox* FriendRows = Part<UVerticalBox>(Menu, TEXT("FriendRows"));
	EXPECT_EQ(Rows(FriendRows), (std::vector<std::string>{"Mara|hosting co-op|INVITE", "Ida|menu|INVITE"}));

	// An offline friend's change still rebuilds the rows.
	UWidget* First = FriendRows->GetChildAt(0);
	// Jon has no row, so the visible texts can't show this change. The rebuild is seen by the
	// first row being a different widget.
	Online()->Friends[1].Status = TEXT("away");
	Online()->OnChanged.Broadcast();
	EXPECT_NE(FriendRows->GetChildAt(0), First);

	// Without an account service the invitation fails: the error shows in red, the row is unchanged.
	Menu->ShowPage(EQIRNPausePage::Friends);
	Harness.Tick(1);
	ASSERT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "INVITE FRIENDS");
	// Asking for the page already shown must leave it open, not toggle back to another one.
	Menu->ShowPage(EQIRNPausePage::Friends);
	Harness.Tick(1);
	ASSERT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "INVITE FRIENDS");
	// Looked up only now, because the broadcast above replaced the row widgets. Row 1 is Ida.
	UButton* Invite = Cast<UButton>(Cast<UHorizontalBox>(Cast<UBorder>(FriendRows->GetChildAt(1))->GetContent())->GetChildAt(2));
	// Enter goes to the focused widget, so the button gets the focus directly instead of by
	// navigation keys.
	Invite->SetKeyboardFocus();
	Press(EKeys::Enter);
	UTextBlock* Message = Part<UTextBlock>(Menu, TEXT("FriendMsg"));
	// The failure may take some frames to come back, so the test runs until the message line has a
	// text.
	EXPECT_TRUE(Harness.TickUntil([&] { return !Text(Message).empty(); }));
	EXPECT_EQ(Message->GetColorAndOpacity().GetSpecifiedColor(), QIRNUiColors::Bad);
	EXPECT_EQ(Rows(FriendRows)[1], "Ida|menu|INVITE");
}

// A game without a join code, and what the code card and the friend list should show for it.
struct FCardCase
{
	const char* What;
	bool bListen;
	const TCHAR* JoinCode;
	// Number of friends to add, all of them offline.
	int32 Friends;
	const char* Title;
	// Font size of the card's main text: 36 in these cases, against 50 for a real code in the test
	// above.
	int32 CodeSize;
	// The only row expected in the list.
	const char* Note;
};

class PauseCardTest : public PauseTest, public ::testing::WithParamInterface<FCardCase>
{
};

TEST_P(PauseCardTest, CardAndNoteFollowTheGame)
{
	const FCardCase& Case = GetParam();
	Play(TEXT("coop"), Case.bListen);
	// Code and friends are set before the menu opens, so its first build already has them and no
	// broadcast is needed.
	Online()->HostJoinCode = Case.JoinCode;
	for (int32 Index = 0; Index < Case.Friends; ++Index)
	{
		Online()->Friends.Add({FString::Printf(TEXT("Friend%d"), Index), TEXT("offline"), TEXT(""), false, false});
	}
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("CodeTitle"))), Case.Title) << Case.What;
	EXPECT_EQ(Part<UTextBlock>(Menu, TEXT("CodeText"))->GetFont().Size, Case.CodeSize) << Case.What;
	// Comparing with a list of one string also proves that no offline friend got a row beside the
	// note.
	EXPECT_EQ(Rows(Part<UVerticalBox>(Menu, TEXT("FriendRows"))), (std::vector<std::string>{Case.Note})) << Case.What;
}

// With 0 friends the note explains how to add some; with 5 offline ones it gives their number. The
// title depends on whether the game is hosted.
INSTANTIATE_TEST_SUITE_P(Games, PauseCardTest,
	::testing::Values(FCardCase{"alone", false, TEXT(""), 0, "PLAYING SOLO", 36,
						  "No friends yet. Add people by username from the main menu or your dashboard on the website - once they accept, they show up here when they're online."},
		FCardCase{"host without a code", true, TEXT(""), 5, "LOCAL NETWORK ONLY", 36, "None of your 5 friends are online right now."}));
