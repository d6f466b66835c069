// The match's HUD in a match against the stand-in room: made when the match world is ready, and
// its end screen's keys and buttons (PLAY AGAIN asks the room for a restart only where this player
// may restart, MENU and the back keys leave).

#include "../Match/MatchFixture.h"
#include "Framework/Application/SlateApplication.h"
#include "HudTestSupport.h"
#include "InputCoreTypes.h"
#include "MoviePlayer.h"
#include "QIRNLoadingCover.h"
#include "UObject/UObjectIterator.h"

namespace
{
	class HudEndScreenTest : public MatchTest
	{
	protected:
		// Enters the room and opens the end screen of the match's HUD.
		bool OpenEndScreen(const FQIRNMatchSetup& Setup)
		{
			if (!EnterAndWelcome(Setup))
			{
				return false;
			}
			Hud = Match->Hud.Get();
			Soldier = Match->World.IsValid() ? Cast<AQIRNSoldier>(Match->World->GetFirstPlayerController()->GetPawn()) : nullptr;
			if (!Hud || !Soldier)
			{
				return false;
			}
			Hud->ShowMatchOver(MakeShared<FJsonObject>());
			return true;
		}

		// One HUD tick with the action pressed in this frame.
		void Press(const TCHAR* Action)
		{
			Soldier->PressedActions = {FName(Action)};
			Hud->Tick(Screen, 0.01f);
			Soldier->PressedActions.Reset();
		}

		bool Click(const FVector2D& At) { return Hud->OnMouseButtonDown(Screen, FPointerEvent(At)).IsEventHandled(); }

		// Waits until the room has received Count restarts.
		bool RestartsReach(size_t Count)
		{
			return RunUntil([&] { return CountOf("restart") >= Count; }) && CountOf("restart") == Count;
		}

		// The widget at the window's top-left corner at half the window's pixels.
		const FGeometry Screen = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(0.5f, FVector2D(0.0, 0.0)));
		UQIRNMatchHud* Hud = nullptr;
		AQIRNSoldier* Soldier = nullptr;
	};
}

TEST_F(HudEndScreenTest, TheMatchMakesItsHudWhenItsWorldIsReady)
{
	ASSERT_TRUE(Enter(HostedSetup()));
	UQIRNMatchHud* Made = Match->Hud.Get();
	ASSERT_NE(Made, nullptr);
	EXPECT_TRUE(Made->IsInViewport());
	EXPECT_EQ(Made->Match.Get(), Match);
	EXPECT_EQ(Made->GetOwningPlayer(), Game->World()->GetFirstPlayerController());
	EXPECT_EQ(Made->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	EXPECT_EQ(Made->GetOwningPlayer()->GetCurrentInputModeDebugString(), TEXT("GameOnly"));

	// The next match world has a HUD of its own.
	Match->LeaveMatch(FString());
	ASSERT_TRUE(Enter(HostedSetup(TEXT("DEF456"))));
	ASSERT_TRUE(Match->Hud.IsValid());
	EXPECT_NE(Match->Hud.Get(), Made);
	EXPECT_EQ(Match->Hud->GetWorld(), Game->World());
}

TEST_F(HudEndScreenTest, RestartOnlyWhereThePlayerMay)
{
	ASSERT_TRUE(OpenEndScreen(HostedSetup()));
	const struct
	{
		bool bPrivate;
		bool bHost;
		bool bOver;
		bool bAllowed;
	} Cases[] = {{false, true, false, false}, {false, false, true, false}, {false, true, true, true}, {true, false, false, true}};
	size_t Restarts = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "private " << Case.bPrivate << " host " << Case.bHost << " over " << Case.bOver);
		Match->bPrivate = Case.bPrivate;
		Match->bIsHost = Case.bHost;
		Match->bOver = Case.bOver;
		Press(TEXT("uiAccept"));
		Press(TEXT("restart"));
		Restarts += Case.bAllowed ? 2 : 0;
		// Messages arrive in order: nothing from a refused press can come after an allowed one.
		if (Case.bAllowed)
		{
			ASSERT_TRUE(RestartsReach(Restarts));
		}
	}
	EXPECT_TRUE(Match->World.IsValid());
}

TEST_F(HudEndScreenTest, ButtonsByTheirAreasInWidgetUnits)
{
	ASSERT_TRUE(OpenEndScreen(HostedSetup()));
	Match->bOver = true;
	// Areas in widget units; the window's pixels are half of them.
	Hud->PlayAgainRect = FSlateRect(800.0f, 900.0f, 1000.0f, 960.0f);
	Hud->MenuRect = FSlateRect(1000.0f, 900.0f, 1200.0f, 960.0f);

	Hud->OnMouseMove(Screen, FPointerEvent(FVector2D(450.0, 465.0)));
	EXPECT_EQ(Hud->HoveredButton, 0);
	Hud->OnMouseMove(Screen, FPointerEvent(FVector2D(550.0, 465.0)));
	EXPECT_EQ(Hud->HoveredButton, 1);
	Hud->OnMouseMove(Screen, FPointerEvent(FVector2D(500.0, 430.0)));
	EXPECT_EQ(Hud->HoveredButton, -1);

	// The shared edge belongs to PLAY AGAIN while a restart is allowed, else to MENU.
	EXPECT_TRUE(Click(FVector2D(400.0, 450.0)));
	EXPECT_TRUE(Click(FVector2D(500.0, 480.0)));
	EXPECT_FALSE(Click(FVector2D(399.0, 450.0)));

	// Cleared areas hold no point, not even their own corner.
	Hud->PlayAgainRect = FSlateRect();
	Hud->MenuRect = FSlateRect();
	EXPECT_FALSE(Click(FVector2D(-0.5, -0.5)));
	Hud->OnMouseMove(Screen, FPointerEvent(FVector2D(-0.5, -0.5)));
	EXPECT_EQ(Hud->HoveredButton, -1);
	ASSERT_TRUE(RestartsReach(2));

	// (The frames run meanwhile painted the end screen's own areas.)
	Hud->PlayAgainRect = FSlateRect(800.0f, 900.0f, 1000.0f, 960.0f);
	Hud->MenuRect = FSlateRect(1000.0f, 900.0f, 1200.0f, 960.0f);
	Match->bOver = false;
	EXPECT_TRUE(Click(FVector2D(500.0, 480.0)));
	EXPECT_FALSE(Match->World.IsValid());
	EXPECT_EQ(CountOf("restart"), 2u);
}

TEST_F(HudEndScreenTest, BackKeysLeaveAndTheClosedScreenTakesNothing)
{
	ASSERT_TRUE(OpenEndScreen(HostedSetup()));
	Match->bOver = true;
	Hud->MenuRect = FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f);
	Hud->ResetForRestart();
	Press(TEXT("pause"));
	EXPECT_FALSE(Click(FVector2D(100.0, 100.0)));
	// The closed screen takes no clicks, so the viewport's click goes on to the game.
	FSlateApplication::Get().ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(100.0, 100.0), EKeys::LeftMouseButton));
	EXPECT_TRUE(Match->World.IsValid());

	Hud->ShowMatchOver(MakeShared<FJsonObject>());
	Press(TEXT("uiBack"));
	EXPECT_FALSE(Match->World.IsValid());
}

TEST_F(HudEndScreenTest, TheViewportGivesThePaintedButtonsTheirClicks)
{
	ASSERT_TRUE(OpenEndScreen(HostedSetup()));
	// The map's loading screen and cover, which take every click while they are up, have gone.
	GetMoviePlayer()->StopMovie();
	for (TObjectIterator<UQIRNLoadingCover> Cover; Cover; ++Cover)
	{
		Cover->RemoveFromParent();
	}
	Match->bOver = true;
	Game->Tick();
	const FSlateRect PlayAgain = Hud->PlayAgainRect;
	const FSlateRect Menu = Hud->MenuRect;
	ASSERT_GT(PlayAgain.Right, PlayAgain.Left);
	ASSERT_GT(Menu.Left, PlayAgain.Right);
	const auto Centre = [](const FSlateRect& Area) { return FVector2D((Area.Left + Area.Right) / 2, (Area.Top + Area.Bottom) / 2); };

	FSlateApplication& Application = FSlateApplication::Get();
	Application.ProcessMouseMoveEvent(FPointerEvent(Centre(Menu)));
	EXPECT_EQ(Hud->HoveredButton, 1);
	EXPECT_TRUE(Application.ProcessMouseButtonDownEvent(FPointerEvent(Centre(PlayAgain), EKeys::LeftMouseButton)));
	ASSERT_TRUE(RestartsReach(1));
	EXPECT_TRUE(Application.ProcessMouseButtonDownEvent(FPointerEvent(Centre(Menu), EKeys::LeftMouseButton)));
	EXPECT_FALSE(Match->World.IsValid());
}
