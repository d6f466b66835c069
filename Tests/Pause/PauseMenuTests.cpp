// The pause menu's frame: navigation by keyboard and gamepad, the ways out, the header line by
// net mode, the controls table and the leave and restart confirmations.
#include "PauseFixture.h"

#include "Components/Border.h"
#include "Components/Button.h"
#include "Components/SizeBox.h"
#include "Components/HorizontalBox.h"
#include "Components/VerticalBox.h"
#include "Components/WidgetSwitcher.h"

namespace
{
	// The keys that drive the menu from one device, so the same steps run for both.
	struct FDevice
	{
		const char* Name;
		FKey Down;
		FKey Select;
		FKey Back;
	};
}

TEST_F(PauseTest, EveryPageIsReachedByKeyboardAndGamepadAndTheMenuAlwaysOpensOnTheScoreboard)
{
	Play(TEXT("coop"), true);
	// Navigation order below RESUME, with the page each button shows.
	const std::vector<std::pair<std::string, int32>> Pages = {
		{"SCOREBOARD", 0}, {"INVITE FRIENDS", 1}, {"CONTROLS", 2}, {"SETTINGS", 3}, {"RESTART MATCH", 5}, {"LEAVE MATCH", 4}};
	// The two sets differ only in keys; the expected pages are shared. In that list RESTART MATCH
	// stands before LEAVE MATCH, yet its page index is 5 and the other's 4, so an index can't be
	// worked out from the button's position.
	const FDevice Keyboard{"keyboard", EKeys::Down, EKeys::Enter, EKeys::Escape};
	const FDevice Gamepad{"gamepad", EKeys::Gamepad_DPad_Down, EKeys::Gamepad_FaceButton_Bottom, EKeys::Gamepad_FaceButton_Right};
	for (const FDevice& Device : {Keyboard, Gamepad})
	{
		// Each entry gets a freshly opened menu, so the presses are counted from RESUME.
		for (size_t Step = 0; Step < Pages.size(); ++Step)
		{
			SetMenuFlag(true);
			UQIRNPauseWidget* Menu = Pause();
			ASSERT_NE(Menu, nullptr);
			Harness.Tick(1);
			// From the second pass on, the menu was last closed on another page, so this shows
			// that opening it resets the page.
			ASSERT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "SCOREBOARD") << Device.Name;
			ASSERT_TRUE(Part<UButton>(Menu, TEXT("ResumeButton"))->HasKeyboardFocus()) << Device.Name << " opens with RESUME focused";
			// RESUME comes first, so entry Step needs Step + 1 presses: one for SCOREBOARD at step
			// 0, six for LEAVE MATCH at step 5.
			for (size_t Down = 0; Down <= Step; ++Down)
			{
				Press(Device.Down);
				Harness.Tick(1);
			}
			Press(Device.Select);
			Harness.Tick(1);
			EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), Pages[Step].first) << Device.Name;
			// The title and the switcher are separate widgets, so both are checked: a right title
			// over a wrong page would otherwise pass.
			EXPECT_EQ(Part<UWidgetSwitcher>(Menu, TEXT("Pages"))->GetActiveWidgetIndex(), Pages[Step].second) << Device.Name;
			// Closes the menu so that the next pass creates a new one.
			SetMenuFlag(false);
		}
	}
}

TEST_F(PauseTest, BackLeavesConfirmationPagesAndClosesTheMenuElsewhere)
{
	Play(TEXT("coop"), false);
	// Path leads from RESUME to the page under test, then Key is the way out being tried.
	struct FCase
	{
		const char* What;
		TArray<FKey> Path;
		FKey Key;
		// True if the key closes the menu, false if it only goes back to the scoreboard.
		bool bCloses;
	};
	// The count of Down presses picks the page: 2 friends, 3 controls, 4 settings, 5 restart, 6
	// leave. An empty path stays on the scoreboard. The leave page appears twice because Escape
	// steps back from it while Tab closes the whole menu.
	const FCase Cases[] = {
		{"Escape on the leave page", {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Escape, false},
		{"B on the restart page", {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Gamepad_FaceButton_Right, false},
		{"Escape on the controls page", {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Escape, true},
		{"B on the settings page", {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Gamepad_FaceButton_Right, true},
		{"Tab on the leave page", {EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Tab, true},
		{"View on the scoreboard", {}, EKeys::Gamepad_Special_Left, true},
		{"Menu on the friends page", {EKeys::Down, EKeys::Down, EKeys::Enter}, EKeys::Gamepad_Special_Right, true},
	};
	for (const FCase& Case : Cases)
	{
		SetMenuFlag(true);
		UQIRNPauseWidget* Menu = Pause();
		ASSERT_NE(Menu, nullptr) << Case.What;
		// One more frame before the keys, so that the presses start from a focused RESUME.
		Harness.Tick(1);
		for (const FKey& Key : Case.Path)
		{
			Press(Key);
			Harness.Tick(1);
		}
		Press(Case.Key);
		Harness.Tick(1);
		// A menu that closes itself must also clear the HUD's flag. Otherwise setting it to true
		// in the next case would be no change.
		EXPECT_EQ(MenuFlag(), !Case.bCloses) << Case.What;
		EXPECT_EQ(Pause() == nullptr, Case.bCloses) << Case.What;
		if (!Case.bCloses)
		{
			EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "SCOREBOARD") << Case.What;
			EXPECT_TRUE(Part<UButton>(Menu, TEXT("ResumeButton"))->HasKeyboardFocus()) << Case.What;
			// Only the cases that stay open need closing here; in the others the key has already
			// done it.
			SetMenuFlag(false);
		}
	}
}

TEST_F(PauseTest, NavigationHighlightAndHintsFollowFocusPageAndDevice)
{
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	Harness.Tick(1);
	UHorizontalBox* Hints = Part<UHorizontalBox>(Menu, TEXT("HintBar"));
	// Reads the bar's children anew on every call, so the same lambda serves before and after the
	// device changes.
	auto HintTexts = [Hints]() {
		std::vector<std::string> Texts;
		for (UWidget* Child : Hints->GetAllChildren())
		{
			// Key names sit in a border, the words beside them are bare text blocks; both end up
			// in one list, left to right.
			UBorder* Chip = Cast<UBorder>(Child);
			Texts.push_back(Text(Cast<UTextBlock>(Chip ? Chip->GetContent() : Child)));
		}
		return Texts;
	};
	EXPECT_EQ(HintTexts(), (std::vector<std::string>{"ENTER", "SELECT", "ESC", "BACK / RESUME"}));

	// RESUME focused; SCOREBOARD is the current page; LEAVE MATCH is neither.
	UVerticalBox* Nav = Cast<UVerticalBox>(Part<UButton>(Menu, TEXT("ResumeButton"))->GetParent());
	ASSERT_NE(Nav, nullptr);
	// Index counts the buttons from the top: 0 is RESUME, 1 SCOREBOARD, 6 LEAVE MATCH. In each
	// button's row child 0 is the marker and child 1 the label.
	auto Label = [Nav](int32 Index) { return Cast<UTextBlock>(Cast<UHorizontalBox>(Cast<UButton>(Nav->GetChildAt(Index))->GetContent())->GetChildAt(1)); };
	// The marker is a border inside a size box, hence one more step down than for the label.
	auto Marker = [Nav](int32 Index) {
		return Cast<UBorder>(Cast<USizeBox>(Cast<UHorizontalBox>(Cast<UButton>(Nav->GetChildAt(Index))->GetContent())->GetChildAt(0))->GetContent());
	};
	EXPECT_EQ(Label(0)->GetColorAndOpacity().GetSpecifiedColor(), QIRNUiColors::Accent);
	// Focus moves the label 6 units to the right and gives a full white marker.
	EXPECT_EQ(Label(0)->GetRenderTransform().Translation, FVector2D(6.0, 0.0));
	EXPECT_EQ(Marker(0)->GetBrushColor(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Label(1)->GetRenderTransform().Translation, FVector2D(0.0, 0.0));
	// The current page without focus keeps its marker, but at 0.55 opacity and with the label in
	// place, so focus and page can be told apart.
	EXPECT_EQ(Marker(1)->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(Marker(1)->GetBrushColor(), FLinearColor(1.0f, 1.0f, 1.0f, 0.55f));
	EXPECT_EQ(Label(2)->GetColorAndOpacity().GetSpecifiedColor(), QIRNUiColors::Text);
	EXPECT_EQ(Marker(2)->GetVisibility(), ESlateVisibility::Hidden);
	// LEAVE MATCH has a red of its own even when it is neither focused nor current.
	EXPECT_EQ(Label(6)->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(1.0f, 0.1559f, 0.1274f, 0.75f));

	// Any gamepad key would do for the hints: what counts is that the last input came from the
	// gamepad.
	Press(EKeys::Gamepad_DPad_Up);
	Harness.Tick(1);
	EXPECT_EQ(HintTexts(), (std::vector<std::string>{"A", "SELECT", "B", "BACK / RESUME"}));
}

// A way of running the game and the texts the menu's frame should show for it.
struct FHeaderCase
{
	const char* What;
	const TCHAR* Mode;
	bool bListen;
	const TCHAR* JoinCode;
	// Players besides the local one, so 3 gives "4 PLAYERS" in the header.
	int32 Bots;
	const char* ModeLine;
	// Label of the navigation button only; the title of the page it opens is the same in every
	// case.
	const char* FriendsLabel;
	bool bRestart;
	const char* LeaveNote;
};

class PauseHeaderTest : public PauseTest, public ::testing::WithParamInterface<FHeaderCase>
{
};

TEST_P(PauseHeaderTest, HeaderButtonsAndLeaveNoteFollowTheGame)
{
	const FHeaderCase& Case = GetParam();
	Play(Case.Mode, Case.bListen);
	Online()->HostJoinCode = Case.JoinCode;
	// The extra players are bare player controllers with named player states. They are spawned
	// before the menu opens, so that the header counts them.
	for (int32 Bot = 0; Bot < Case.Bots; ++Bot)
	{
		APlayerController* Controller = World()->SpawnActor<APlayerController>(APlayerController::StaticClass(), FVector::ZeroVector, FRotator::ZeroRotator);
		Controller->PlayerState->SetPlayerName(FString::Printf(TEXT("Bot%d"), Bot));
	}
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	Harness.Tick(1);
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("ModeLine"))), Case.ModeLine) << Case.What;
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("FriendsNavLabel"))), Case.FriendsLabel) << Case.What;
	EXPECT_EQ(Part<UWidget>(Menu, TEXT("RestartNav"))->IsVisible(), Case.bRestart) << Case.What;
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("LeaveNote"))), Case.LeaveNote) << Case.What;
	// No frames are run between these presses: focus moves and the button fires while the key
	// event is handled.
	Press(EKeys::Down);
	Press(EKeys::Down);
	Press(EKeys::Enter);
	// Alone, the button reads FRIENDS, yet the page it opens is still titled INVITE FRIENDS.
	EXPECT_EQ(Text(Part<UTextBlock>(Menu, TEXT("PageTitle"))), "INVITE FRIENDS") << Case.What << ": the page title stays";
}

INSTANTIATE_TEST_SUITE_P(Games, PauseHeaderTest,
	::testing::Values(FHeaderCase{"alone", TEXT("coop"), false, TEXT(""), 0, "SOLO  \xC2\xB7  GAME PAUSED", "FRIENDS", true, "This run won't count towards your stats."},
		FHeaderCase{"deathmatch host with a code and four players", TEXT("pvp"), true, TEXT("K7QZ2P"), 3,
			"DEATHMATCH  \xC2\xB7  HOSTING  \xC2\xB7  CODE K7QZ2P  \xC2\xB7  4 PLAYERS", "INVITE FRIENDS", true,
			"You're the host: everyone in your game will be sent back to their menu too."},
		FHeaderCase{"co-op host without a code", TEXT("coop"), true, TEXT(""), 0, "CO-OP  \xC2\xB7  HOSTING ON YOUR NETWORK", "INVITE FRIENDS", true,
			"You're the host: everyone in your game will be sent back to their menu too."}));

TEST_F(PauseTest, ControlsTableSplitsKeysIntoChips)
{
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	// Page 2 of the switcher is CONTROLS, the same index as in the navigation test.
	UVerticalBox* Page = Cast<UVerticalBox>(Part<UWidgetSwitcher>(Menu, TEXT("Pages"))->GetChildAt(2));
	ASSERT_NE(Page, nullptr);
	// The page's second child is a panel whose first child is the column of rows. A change to that
	// layout stops the test at the assertion below.
	UVerticalBox* Rows = Cast<UVerticalBox>(Cast<UPanelWidget>(Page->GetChildAt(1))->GetChildAt(0));
	ASSERT_NE(Rows, nullptr);
	ASSERT_EQ(Rows->GetChildrenCount(), 13);
	// One label per key, so a cell must hold a separate chip for W, A, S and D rather than one
	// text.
	auto Chips = [](UWidget* Cell) {
		std::vector<std::string> Labels;
		for (UWidget* Chip : Cast<UHorizontalBox>(Cell)->GetAllChildren())
		{
			Labels.push_back(Text(Cast<UTextBlock>(Cast<UBorder>(Chip)->GetContent())));
		}
		return Labels;
	};
	struct FRowCase
	{
		int32 Index;
		const char* Action;
		std::vector<std::string> Keys;
		std::vector<std::string> Buttons;
		// Opacity of the row's background: 0.03 on the even rows 0 and 6, nothing on the odd row
		// 11.
		float Stripe;
	};
	const FRowCase Cases[] = {
		{0, "Move", {"W", "A", "S", "D"}, {"L STICK"}, 0.03f},
		{6, "Crouch  /  slide", {"C", "CTRL"}, {"B"}, 0.03f},
		{11, "Join / dismiss an invite", {"F1", "F2"}, {"D-PAD UP", "D-PAD DOWN"}, 0.0f},
	};
	for (const FRowCase& Case : Cases)
	{
		// Each row is wrapped in a border that draws the stripe; inside it are the action, the
		// keyboard keys and the gamepad buttons, in that order.
		UBorder* Stripe = Cast<UBorder>(Rows->GetChildAt(Case.Index));
		UHorizontalBox* Row = Cast<UHorizontalBox>(Stripe->GetContent());
		EXPECT_EQ(Text(Cast<UTextBlock>(Row->GetChildAt(0))), Case.Action);
		EXPECT_EQ(Chips(Row->GetChildAt(1)), Case.Keys) << Case.Action;
		EXPECT_EQ(Chips(Row->GetChildAt(2)), Case.Buttons) << Case.Action;
		EXPECT_FLOAT_EQ(Stripe->GetBrush().TintColor.GetSpecifiedColor().A, Case.Stripe) << Case.Action;
	}
}

TEST_F(PauseTest, ConfirmingLeaveAloneUnpausesAndOpensTheMenuMap)
{
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	ASSERT_TRUE(World()->IsPaused());
	// Gives the menu a further frame before the first key, so that counting starts at RESUME. Six
	// presses then reach LEAVE MATCH.
	Harness.Tick(1);
	for (int32 Down = 0; Down < 6; ++Down)
	{
		Press(EKeys::Down);
	}
	Press(EKeys::Enter);
	EXPECT_EQ(Text(Part<UTextBlock>(Pause(), TEXT("PageTitle"))), "LEAVE MATCH");
	// Kept because World() will return the new map's world once the travel is done.
	UWorld* Match = World();
	// The second Enter confirms without any navigation, so the confirmation page has to open with
	// its confirm button focused.
	Press(EKeys::Enter);
	// Checked before any frame runs, while the old world is still there to ask.
	EXPECT_FALSE(Match->IsPaused()) << "unpaused before the map changes";
	Harness.Tick(3);
	EXPECT_TRUE(World()->GetMapName().Contains(TEXT("L_QIRN_Menu")));
}

TEST_F(PauseTest, ConfirmingRestartOpensTheMatchAgainInItsMode)
{
	Play(TEXT("pvp"), false);
	SetMenuFlag(true);
	Harness.Tick(1);
	// Five presses stop at RESTART MATCH, one above LEAVE MATCH.
	for (int32 Down = 0; Down < 5; ++Down)
	{
		Press(EKeys::Down);
	}
	Press(EKeys::Enter);
	EXPECT_EQ(Text(Part<UTextBlock>(Pause(), TEXT("PageTitle"))), "RESTART MATCH");
	// The restarted match has the same map name, so only a different world shows that it was
	// really opened again.
	UWorld* Before = World();
	Press(EKeys::Enter);
	Harness.Tick(3);
	ASSERT_NE(World(), Before);
	EXPECT_TRUE(World()->GetMapName().Contains(TEXT("L_QIRN_FPS")));
	// The mode has to be passed on to the reopened map, and the new game state shows whether it
	// was.
	EXPECT_EQ(World()->GetGameState<AQIRNGameState>()->Mode, TEXT("pvp"));
	// The old world was paused by the menu; the new one must start running.
	EXPECT_FALSE(World()->IsPaused());
}
