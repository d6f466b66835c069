/*
 * Checks the game's side of the web menu: when the page is shown, hidden or given up for the menu
 * built in code, and how keys, pad and ticks become events for it. Input goes through the Slate
 * application, or straight to the pad input where a test asks which keys it takes, and the outcome
 * is read from WebUi, its overlay and the page's scripts. Time moves in two ways: the length of
 * the ticks drives the pad repeat and the match state, while a test clock drives the wait for a
 * silent page. A page has to be ready to get events, and being ready also ends that wait.
 */
#include "WebUiFixture.h"

#include "Blueprint/GameViewportWidgets.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "QIRNMenuWidget.h"
#include "QIRNWebUiOverlay.h"
#include "QIRNWebUiPadInput.h"
#include "UObject/UObjectIterator.h"

namespace
{
	class WebUiHostTest : public WebUiFixture
	{
	protected:
		// Frames of 1/64 s, a step the float timers hold exactly.
		static constexpr float Step = 1.0f / 64.0f;

		// The frames (counted from 0) in which a "pad" event went out, with its button.
		TArray<FString> PadFrames(int32 Frames)
		{
			// Scripts are counted around each tick, so events from before the call are not
			// reported. Frame 24 is the 25th tick.
			TArray<FString> Out;
			for (int32 Frame = 0; Frame < Frames; ++Frame)
			{
				const int32 Before = Page->Scripts.Num();
				Game->Tick(1, Step);
				for (int32 Index = Before; Index < Page->Scripts.Num(); ++Index)
				{
					// Events has one entry for each script, in the same order, so the script's
					// index fits both. A script that does not parse shows up as "?".
					const TSharedPtr<FJsonObject> Event = Page->Events()[Index];
					Out.Add(FString::Printf(TEXT("%d:%s"), Frame, Event.IsValid() ? *Event->GetStringField(TEXT("b")) : TEXT("?")));
				}
			}
			return Out;
		}

		static std::string Joined(const TArray<FString>& Items) { return Utf8(FString::Join(Items, TEXT(" "))); }

		// These go through the application, where the pad input stands first; the result tells
		// whether the event was taken.
		bool Press(const FKey& Key, bool bRepeat = false) { return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, 0, bRepeat)); }
		bool Release(const FKey& Key) { return FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key)); }
		bool Stick(const FKey& Axis, float Value) { return FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Axis, Value)); }
	};
}

TEST_F(WebUiHostTest, TheMenuMapShowsThePageOverTheViewport)
{
	ASSERT_TRUE(Page.IsValid());
	EXPECT_EQ(Utf8(Page->Url), Utf8(SiteUrl) + "/play/app.html");
	EXPECT_EQ(Utf8(WebUi->View), "menu");
	EXPECT_TRUE(WebUi->bVisible);
	ASSERT_NE(WebUi->Overlay, nullptr);
	EXPECT_TRUE(FGameViewportWidgets::Get().Contains(WebUi->Overlay));
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Visible);
	ASSERT_NE(Game->World()->GetFirstPlayerController(), nullptr);
	EXPECT_TRUE(Game->World()->GetFirstPlayerController()->ShouldShowMouseCursor());
	EXPECT_EQ(FSlateApplication::Get().FindInputPreProcessor(WebUi->PadInput), 0) << "the pad input stands at the front";

	// The view goes to a ready page each time it is shown; without a match the pause view gets
	// no match state.
	Ready();
	WebUi->ShowPause();
	// Hiding collapses the overlay but keeps the page, and it sends no event, so two view events
	// are expected below and not three.
	WebUi->Hide();
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_TRUE(WebUi->ShowMenu());
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"view":"pause","e":"view"} {"view":"menu","e":"view"})");
	EXPECT_EQ(Pages->Pages.Num(), 1) << "one browser per game instance";
}

TEST_F(WebUiHostTest, ThePauseViewSendsTheMatchStateEverySecond)
{
	ASSERT_TRUE(Page.IsValid());
	Ready();
	UQIRNMatch* Match = UQIRNMatch::Get(Game->World());
	// A match bound to this world that has had the room's welcome, so it stays.
	Match->World = Game->World();
	Match->MyId = 3;
	Match->RoomCode = TEXT("ABC123");
	Match->Map = TEXT("terminal");
	Match->bPrivate = true;
	Match->bAlive = true;
	Match->ClassIndex = 2;
	Game->Tick(1, Step);
	EXPECT_FALSE(WebUi->bVisible) << "the menu view goes once a crossplay match is active";
	WebUi->ShowPause();
	// Nothing above sets the mode, so "tdm" is the match's default, and without players "rows"
	// stays empty.
	const FString State = TEXT(R"({"mode":"tdm","map":"terminal","code":"ABC123","online":false,"canRestart":true,"alive":true,"over":false,"selected":2,"rows":[],"e":"match"})");
	// The match state goes out before the view, so the page already holds it when it switches.
	ASSERT_EQ(Page->EventTexts().Num(), 2);
	EXPECT_EQ(Utf8(Page->EventTexts()[0]), Utf8(State));
	EXPECT_EQ(Utf8(Page->EventTexts()[1]), R"({"view":"pause","e":"view"})");
	// The first tick sends at once, then one a second: 64 frames of 1/64 s.
	Game->Tick(1, Step);
	EXPECT_EQ(Page->Scripts.Num(), 3);
	// 63 frames make 63/64 s, just short of the second, so nothing new goes out until the next
	// frame.
	Game->Tick(63, Step);
	EXPECT_EQ(Page->Scripts.Num(), 3);
	Game->Tick(1, Step);
	EXPECT_EQ(Page->Scripts.Num(), 4);
	EXPECT_EQ(Utf8(Page->EventTexts()[3]), Utf8(State));
}

TEST_F(WebUiHostTest, HeldDirectionsRepeatAndButtonsSendOnce)
{
	ASSERT_TRUE(Page.IsValid());
	Ready();
	// D-pad down: at once, after 0.38 s (frame 25 of 1/64 s), then every 0.12 s (8 frames).
	EXPECT_TRUE(Press(EKeys::Gamepad_DPad_Down));
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"b":"down","e":"pad"})");
	Page->Scripts.Reset();
	EXPECT_TRUE(Press(EKeys::Gamepad_DPad_Down, true)) << "a repeat is taken and sends nothing";
	// 0.38 s is 24.32 frames, so the 25th tick sends, and 0.12 s is 7.68 frames, so 8 more pass
	// each time. Each repeat counts from the frame that sent the last one; counted from the exact
	// times, the third would fall at 0.62 s, on frame 39.
	EXPECT_EQ(Joined(PadFrames(45)), "24:down 32:down 40:down");
	EXPECT_TRUE(Release(EKeys::Gamepad_DPad_Down));
	// 30 frames are more than the 25 of the first delay, so a direction still held would show.
	EXPECT_EQ(Joined(PadFrames(30)), "");
	Page->Scripts.Reset();

	// A: one event; holding and releasing send nothing more.
	EXPECT_TRUE(Press(EKeys::Gamepad_FaceButton_Bottom));
	EXPECT_TRUE(Press(EKeys::Gamepad_FaceButton_Bottom, true));
	EXPECT_TRUE(Release(EKeys::Gamepad_FaceButton_Bottom));
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"b":"a","e":"pad"})");
	Page->Scripts.Reset();
	EXPECT_EQ(Joined(PadFrames(40)), "");

	// The stick beyond 0.6 holds a direction; from up to down sends only "down"; a gamepad key
	// without a name is taken and sends nothing.
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftY, 0.5f));
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftY, 0.7f));
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftY, 0.9f));
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftY, -0.65f));
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftX, -0.61f));
	EXPECT_TRUE(Press(EKeys::Gamepad_Special_Left));
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"b":"up","e":"pad"} {"b":"down","e":"pad"} {"b":"left","e":"pad"})");
	Page->Scripts.Reset();
	// The held direction is the last one pressed; releasing another leaves it held.
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftY, 0.0f));
	// Letting go of the vertical axis leaves "left" held. No tick has run since it was pressed, so
	// its first delay is still whole.
	EXPECT_EQ(Joined(PadFrames(25)), "24:left");
	EXPECT_TRUE(Stick(EKeys::Gamepad_LeftX, 0.0f));
	EXPECT_EQ(Joined(PadFrames(30)), "");
}

TEST_F(WebUiHostTest, EscapeAndThePadReachThePageOnlyWhileItIsShown)
{
	ASSERT_TRUE(Page.IsValid());
	Ready();
	FQIRNWebUiPadInput& Pad = *WebUi->PadInput;
	FSlateApplication& App = FSlateApplication::Get();
	EXPECT_TRUE(Pad.HandleKeyDownEvent(App, FKeyEvent(EKeys::Escape)));
	EXPECT_TRUE(Pad.HandleKeyDownEvent(App, FKeyEvent(EKeys::Escape, 0, true)));
	EXPECT_FALSE(Pad.HandleKeyDownEvent(App, FKeyEvent(EKeys::Enter))) << "keyboard keys are the page's own";
	// The release of Escape is let through although its press was taken.
	EXPECT_FALSE(Pad.HandleKeyUpEvent(App, FKeyEvent(EKeys::Escape)));
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"e":"esc"})");

	WebUi->Hide();
	Page->Scripts.Reset();
	// While the page is hidden each handler must return false, or the game would lose Escape and
	// the pad.
	EXPECT_FALSE(Pad.HandleKeyDownEvent(App, FKeyEvent(EKeys::Escape)));
	EXPECT_FALSE(Pad.HandleKeyDownEvent(App, FKeyEvent(EKeys::Gamepad_DPad_Up)));
	EXPECT_FALSE(Pad.HandleKeyUpEvent(App, FKeyEvent(EKeys::Gamepad_DPad_Up)));
	EXPECT_FALSE(Pad.HandleAnalogInputEvent(App, FAnalogInputEvent(EKeys::Gamepad_LeftX, 1.0f)));
	EXPECT_TRUE(Page->Scripts.IsEmpty());
}

namespace
{
	// A clock the test drives, in place from before start-up, so that the page's creation time is
	// on it.
	class WebUiTimeoutTest : public WebUiHostTest
	{
	protected:
		FTestClock Clock{1000.0};
	};
}

TEST_F(WebUiTimeoutTest, ASilentPageGivesWayToTheMenuBuiltInCode)
{
	auto MenusOnScreen = [this]()
	{
		int32 Count = 0;
		// The iterator walks the objects of every world in the process, so menus of another game
		// are left out by their world.
		for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
		{
			Count += It->GetWorld() == Game->World() && It->IsInViewport() ? 1 : 0;
		}
		return Count;
	};
	ASSERT_TRUE(Page.IsValid());
	Clock.Advance(19.9);
	Game->Tick(1);
	EXPECT_TRUE(WebUi->bVisible);
	EXPECT_FALSE(WebUi->bUnavailable);
	EXPECT_EQ(MenusOnScreen(), 0);
	// 19.9 s were not enough and 20.1 s are. The change itself is made by the tick that follows,
	// not by the clock.
	Clock.Advance(0.2);
	Game->Tick(1);
	EXPECT_TRUE(WebUi->bUnavailable);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_TRUE(Game->World()->GetFirstPlayerController()->ShouldShowMouseCursor());
	EXPECT_FALSE(WebUi->ShowMenu());
	// Two ticks, so that a menu added anew on each tick would be counted twice.
	Game->Tick(2);
	EXPECT_EQ(MenusOnScreen(), 1) << "the menu built in code, once";

	// A page that comes up late still serves the in-match menu.
	Ready();
	WebUi->ShowPause();
	EXPECT_TRUE(WebUi->bVisible);
	Game->Tick(1);
	EXPECT_TRUE(WebUi->bVisible) << "only the menu view falls back";
	EXPECT_EQ(Joined(Page->EventTexts()), R"({"view":"pause","e":"view"})");
	EXPECT_EQ(Pages->Pages.Num(), 1);
}

TEST_F(WebUiTimeoutTest, ALoadErrorCountsOnlyBeforeThePageIsReady)
{
	ASSERT_TRUE(Page.IsValid());
	Ready();
	Page->OnLoadError.Execute();
	// Far beyond the wait for a silent page, which no longer applies once the page is ready.
	Clock.Advance(60.0);
	Game->Tick(1);
	EXPECT_FALSE(WebUi->bUnavailable);
	EXPECT_TRUE(WebUi->bVisible);
}

TEST_F(WebUiTimeoutTest, ALoadErrorBeforeReadyFallsBackAtTheNextTick)
{
	ASSERT_TRUE(Page.IsValid());
	Page->OnLoadError.Execute();
	// The callback only sets the flag; the page stays visible until the tick, so for a moment both
	// are true.
	EXPECT_TRUE(WebUi->bUnavailable);
	EXPECT_TRUE(WebUi->bVisible);
	Game->Tick(1);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_FALSE(WebUi->ShowMenu());
}

namespace
{
	class WebUiNativeMenuTest : public WebUiFixture
	{
	protected:
		FString CommandLine() const override { return TEXT("-QIRNNativeMenu"); }
	};
}

TEST_F(WebUiNativeMenuTest, TheSwitchKeepsTheMenuButNotTheInMatchPage)
{
	EXPECT_FALSE(Page.IsValid()) << "no browser for the menu";
	EXPECT_FALSE(WebUi->ShowMenu());
	EXPECT_EQ(Pages->Pages.Num(), 0);
	EXPECT_TRUE(Game->World()->GetFirstPlayerController()->ShouldShowMouseCursor());
	WebUi->ShowPause();
	// The browser is made at the first need, here by ShowPause, so the switch spares it only until
	// then.
	EXPECT_EQ(Pages->Pages.Num(), 1);
	EXPECT_TRUE(WebUi->bVisible);
	EXPECT_EQ(Utf8(WebUi->View), "pause");
}

TEST(WebUiUnavailableTest, WithoutABrowserTheMenuMapFallsBack)
{
	// Declared before the game, so it is destroyed after it and the folder outlasts the running
	// world. The fixture is not used here because it would install the scripted pages in place of
	// a real browser.
	FScopedTempDir Temp;
	FWorldHarness::FOptions Options;
	Options.SavedDir = Temp / TEXT("Saved");
	Options.CommandLine = TEXT("-WebBrowserExecutable=") + Temp / TEXT("no-such-browser");
	FWorldHarness Game(Options);
	ASSERT_TRUE(Game.IsOpen());
	Game.Tick(2);
	UQIRNWebUi* WebUi = UQIRNWebUi::Get(Game.World());
	ASSERT_NE(WebUi, nullptr);
	EXPECT_TRUE(WebUi->bUnavailable);
	EXPECT_FALSE(WebUi->Browser.IsValid());
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_FALSE(WebUi->ShowMenu());
	// A page that was only slow can still serve the pause view, but without a browser there is
	// nothing to show.
	WebUi->ShowPause();
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_TRUE(Game.World()->GetFirstPlayerController()->ShouldShowMouseCursor());
}

TEST_F(WebUiHostTest, TheHostKeepsItsOverlayThroughAGarbageCollection)
{
	ASSERT_NE(WebUi->Overlay, nullptr);
	// A weak pointer, so that the test itself does not keep the overlay alive through the
	// collection.
	const TWeakObjectPtr<UQIRNWebUiOverlay> Overlay = WebUi->Overlay.Get();
	// Off the viewport, as between two worlds, only the page host refers to it.
	WebUi->Overlay->RemoveFromParent();
	CollectGarbage();
	EXPECT_TRUE(Overlay.IsValid());
	EXPECT_EQ(WebUi->Overlay.Get(), Overlay.Get());
}
