// The overlay over game maps: invite toasts with the keys of the newest invite per device, the
// notice line, and the pause menu following the template HUD's flag.
#include "PauseFixture.h"

#include "Components/Border.h"
#include "Components/VerticalBox.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "QIRNTour.h"

namespace
{
	// The texts of one toast, top to bottom.
	std::vector<std::string> ToastTexts(UWidget* Toast)
	{
		// An empty list stands for a toast that isn't a border around a vertical box, so a wrong
		// structure fails the comparison with both lists printed. The lines inside the column must
		// all be text blocks, since that cast is not checked.
		std::vector<std::string> Texts;
		UBorder* Panel = Cast<UBorder>(Toast);
		UVerticalBox* Column = Panel ? Cast<UVerticalBox>(Panel->GetContent()) : nullptr;
		for (UWidget* Child : Column ? Column->GetAllChildren() : TArray<UWidget*>())
		{
			Texts.push_back(Utf8(Cast<UTextBlock>(Child)->GetText().ToString()));
		}
		return Texts;
	}

	// Reads the colour from the border's brush, which is how the tests tell the accented newest
	// invite from the faint older ones. The widget passed must be a border.
	FLinearColor OutlineOf(UWidget* Toast) { return Cast<UBorder>(Toast)->GetBrush().OutlineSettings.Color.GetSpecifiedColor(); }
}

TEST_F(PauseTest, ToastsFollowTheInvitesWithTheKeysOfTheNewestForTheDevice)
{
	// Play() ends by clearing the audio log, so the toast sound counts below run from zero over
	// the whole test: 1, 2, 2, 3, 3.
	Play(TEXT("coop"), false);
	UQIRNOnline* Services = Online();
	UVerticalBox* Toasts = Part<UVerticalBox>(Overlay(), TEXT("ToastBox"));
	ASSERT_NE(Toasts, nullptr);
	EXPECT_EQ(Toasts->GetChildrenCount(), 0);

	Services->Invites = {{12, TEXT("Mara"), TEXT("PvP"), FPlatformTime::Seconds()}};
	// The test edits the invite list directly, so it has to broadcast the change itself. The
	// toasts are checked without a frame in between: the overlay must rebuild them inside the
	// broadcast.
	Services->OnChanged.Broadcast();
	ASSERT_EQ(Toasts->GetChildrenCount(), 1);
	EXPECT_EQ(ToastTexts(Toasts->GetChildAt(0)), (std::vector<std::string>{"GAME INVITE", "Mara invited you to DEATHMATCH", "F1  join       F2  dismiss"}));
	EXPECT_EQ(OutlineOf(Toasts->GetChildAt(0)), QIRNUiColors::Accent);
	EXPECT_EQ(Played(TEXT("UI_Toast")), 1);

	// A newer invite goes on top with the hint; the older one keeps a faint outline and no hint.
	Services->Invites.Insert({2, TEXT("Jon"), TEXT(""), FPlatformTime::Seconds()}, 0);
	// Index 0 is the newest invite. Jon's empty mode reads as CO-OP, while Mara's "PvP" reads as
	// DEATHMATCH.
	Services->OnChanged.Broadcast();
	ASSERT_EQ(Toasts->GetChildrenCount(), 2);
	EXPECT_EQ(ToastTexts(Toasts->GetChildAt(0)), (std::vector<std::string>{"GAME INVITE", "Jon invited you to CO-OP", "F1  join       F2  dismiss"}));
	EXPECT_EQ(ToastTexts(Toasts->GetChildAt(1)), (std::vector<std::string>{"GAME INVITE", "Mara invited you to DEATHMATCH"}));
	EXPECT_EQ(OutlineOf(Toasts->GetChildAt(1)), FLinearColor(1.0f, 1.0f, 1.0f, 0.15f));
	EXPECT_EQ(Played(TEXT("UI_Toast")), 2) << "id 2 is new although 12 held a 2";

	// A change that is not about the invites rebuilds nothing and plays nothing.
	UWidget* Before = Toasts->GetChildAt(0);
	// The list is untouched here, so the toast at index 0 must be the very same widget, not an
	// equal new one.
	Services->OnChanged.Broadcast();
	EXPECT_EQ(Toasts->GetChildAt(0), Before);

	// Removing Jon moves Mara from index 1 to index 0, and her toast gains the key hint it had
	// lost.
	Services->Invites.RemoveAt(0);
	Services->OnChanged.Broadcast();
	ASSERT_EQ(Toasts->GetChildrenCount(), 1);
	EXPECT_EQ(ToastTexts(Toasts->GetChildAt(0)).back(), "F1  join       F2  dismiss");
	EXPECT_EQ(Played(TEXT("UI_Toast")), 2) << "an invite leaving plays nothing";

	// Touching a gamepad turns the hint to the D-pad and sounds the toast again.
	Press(EKeys::Gamepad_FaceButton_Top);
	// The key press alone changes no invite; the overlay notices the new device during this frame.
	// Play() had pressed a keyboard key, so this is a real switch.
	Harness.Tick(1);
	ASSERT_EQ(Toasts->GetChildrenCount(), 1);
	EXPECT_EQ(ToastTexts(Toasts->GetChildAt(0)).back(), "D-PAD UP  join       D-PAD DOWN  dismiss");
	EXPECT_EQ(Played(TEXT("UI_Toast")), 3);

	Services->Invites.Empty();
	Services->OnChanged.Broadcast();
	EXPECT_EQ(Toasts->GetChildrenCount(), 0);
	EXPECT_EQ(Played(TEXT("UI_Toast")), 3);
}

TEST_F(PauseTest, NoticeLineShowsTheOnlineNotice)
{
	Play(TEXT("coop"), false);
	Online()->SetNotice(TEXT("Invite sent to Mara"), 5.0f);
	EXPECT_EQ(Text(Part<UTextBlock>(Overlay(), TEXT("NoticeText"))), "Invite sent to Mara");
	Online()->SetNotice(FString(), 0.0f);
	EXPECT_EQ(Text(Part<UTextBlock>(Overlay(), TEXT("NoticeText"))), "");
}

// One way of starting the match and whether opening the menu should pause it.
struct FMenuModeCase
{
	// True hosts a listen server, false plays alone.
	bool bListen;
	bool bPauses;
};

// PauseTest already derives from the gtest base class, so only the parameter interface is added.
// Its constructor's argument has a default, which lets gtest create the fixture without one.
class PauseMenuModeTest : public PauseTest, public ::testing::WithParamInterface<FMenuModeCase>
{
};

TEST_P(PauseMenuModeTest, MenuFlagOpensAndClosesTheMenuWithCursorInputModeAndPause)
{
	Play(TEXT("coop"), GetParam().bListen);
	APlayerController* Controller = Player();
	ASSERT_EQ(Pause(), nullptr);

	SetMenuFlag(true);
	// SetMenuFlag() has run one frame, in which the overlay saw the HUD's flag and created the
	// menu.
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	EXPECT_TRUE(Menu->IsInViewport());
	EXPECT_EQ(Menu->TemplateHud.Get(), Hud);
	EXPECT_TRUE(Controller->ShouldShowMouseCursor());
	EXPECT_STREQ(TCHAR_TO_UTF8(*Controller->GetCurrentInputModeDebugString()), "GameAndUI");
	EXPECT_EQ(World()->IsPaused(), GetParam().bPauses);
	EXPECT_EQ(Played(TEXT("UI_Open")), 1);

	SetMenuFlag(false);
	EXPECT_EQ(Pause(), nullptr);
	// Pause() reads the overlay's member, while Menu still points at the widget that was open, so
	// both the cleared member and the removal from the viewport are checked.
	EXPECT_FALSE(Menu->IsInViewport());
	EXPECT_FALSE(World()->IsPaused());
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());
	EXPECT_STREQ(TCHAR_TO_UTF8(*Controller->GetCurrentInputModeDebugString()), "GameOnly");
	EXPECT_EQ(Played(TEXT("UI_Close")), 1);

	EXPECT_EQ(Played(TEXT("UI_Open")), 1) << "closing opens nothing";
}

// Alone, the world pauses; as a host it keeps running.
INSTANTIATE_TEST_SUITE_P(NetModes, PauseMenuModeTest, ::testing::Values(FMenuModeCase{false, true}, FMenuModeCase{true, false}));

TEST_F(PauseTest, RemovingTheOverlayTakesTheMenuButLeavesCursorAndInputMode)
{
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	// Taken before the overlay goes, because Overlay() finds only widgets in the viewport and
	// Pause() would return null afterwards.
	UQIRNPauseWidget* Menu = Pause();
	ASSERT_NE(Menu, nullptr);
	// The menu must leave with the overlay at once, with no frame run. Cursor and input mode stay
	// as the open menu set them, unlike when the flag closes it.
	Overlay()->RemoveFromParent();
	EXPECT_FALSE(Menu->IsInViewport());
	EXPECT_TRUE(Player()->ShouldShowMouseCursor());
	EXPECT_STREQ(TCHAR_TO_UTF8(*Player()->GetCurrentInputModeDebugString()), "GameAndUI");
}

TEST_F(PauseTest, TurningTheWalkthroughOnClosesTheOpenMenuAndUnpauses)
{
	Play(TEXT("coop"), false);
	SetMenuFlag(true);
	ASSERT_NE(Pause(), nullptr);
	ASSERT_TRUE(World()->IsPaused());

	QIRNTour::SetActive(true);
	Harness.Tick(2);
	// The HUD's own flag must be cleared too, not just the widget removed.
	EXPECT_FALSE(MenuFlag());
	EXPECT_EQ(Pause(), nullptr);
	EXPECT_FALSE(World()->IsPaused()) << "the player can walk";
	EXPECT_STREQ(TCHAR_TO_UTF8(*Player()->GetCurrentInputModeDebugString()), "GameOnly");
	// The walkthrough switch belongs to no world or fixture, so it is turned off again for the
	// tests that follow. The checks above are EXPECTs, so a failure there still reaches this line.
	QIRNTour::SetActive(false);
}
