// The match mode's soldier and start, the world-ready report, and the match controller's menu,
// killcam-skip and class-change keys.

#include "EngineUtils.h"
#include "GameFramework/PlayerStart.h"
#include "HAL/PlatformProcess.h"
#include "QIRNMatch.h"
#include "QIRNMatchMode.h"
#include "QIRNOnline.h"
#include "SoldierTestSupport.h"
#include "StandInRoom.h"
#include "StandInSite.h"

#include <chrono>
#include <memory>

namespace
{
class MatchMode : public FSoldierTest
{
protected:
	void SetUp() override
	{
		FSoldierTest::SetUp();
		// The site has to be running before the room is built on it. If it fails to start, the
		// test body is skipped but TearDown still runs, with Room null.
		ASSERT_NE(Site.Start(), 0);
		// Without snapshots nothing of the room changes the match between the test's frames.
		StandInRoom::FOptions Options;
		Options.bSnapshots = false;
		Room = std::make_unique<StandInRoom>(Site, Options);
	}

	void TearDown() override
	{
		// The reverse of SetUp: the room uses the site, so it goes first.
		Room.reset();
		Site.Stop();
		FSoldierTest::TearDown();
	}

	// Reopens the map with a match waiting for it, so the match plays in the new world, and waits
	// for the room's welcome.
	void StartMatch(const TCHAR* Mode = TEXT("tdm"))
	{
		UQIRNMatch* Service = UQIRNMatch::Get(Harness.World());
		UQIRNOnline* Online = UQIRNOnline::Get(Harness.World());
		ASSERT_NE(Service, nullptr);
		ASSERT_NE(Online, nullptr);
		// The address and the pending setup must be in place before the map opens, because the new
		// world picks up the waiting match and connects at once.
		Online->SiteUrl = FromUtf8(Site.Url());
		Service->PendingSetup.Code = TEXT("ROOM42");
		Service->PendingSetup.Mode = Mode;
		Service->PendingSetup.PlayerName = TEXT("ann");
		Service->bPending = true;
		// The match level of the room's map, so that the welcome does not travel elsewhere.
		Harness.WriteMap(TEXT("L_QIRN_FPS"), TestMap());
		ASSERT_TRUE(Harness.OpenMap(TEXT("L_QIRN_FPS")));
		// The reopened map has its own soldier and controller, so the fixture has to bind to them
		// before a test uses them.
		Bind();
		Match = UQIRNMatch::GetActive(Harness.World());
		ASSERT_NE(Match, nullptr);
		// Real time, not the test's clock, because the room answers over a connection while frames
		// run. The loop also ends if the match stops being the active one; the checks after it
		// then fail instead of the test hanging.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		// The welcome, and the spawn the room answers the class with.
		while ((Match->MyId < 0 || !Match->bAlive) && UQIRNMatch::GetActive(Harness.World()) == Match && std::chrono::steady_clock::now() < Deadline)
		{
			Run();
			FPlatformProcess::Sleep(0.002f);
		}
		ASSERT_EQ(Match->MyId, 1) << "the room's welcome";
		ASSERT_TRUE(Match->bAlive) << "the room's spawn";
		// Written again after the welcome, so a test starts in the mode it asked for whatever the
		// room answered.
		Match->Mode = Mode;
		Match->bAlive = true;
	}

	// Declared before Room, so it is also destroyed after it.
	StandInSite Site;
	std::unique_ptr<StandInRoom> Room;
	// Not owned; null until StartMatch has run.
	UQIRNMatch* Match = nullptr;
};

TEST_F(MatchMode, SpawnsTheSoldierAtTheFirstPlayerStart)
{
	EXPECT_TRUE(Cast<AQIRNMatchMode>(Harness.World()->GetAuthGameMode()) != nullptr);
	// The soldier may stand up to 2.5 cm from the start, while the start itself is compared almost
	// exactly below.
	EXPECT_TRUE(Soldier->GetActorLocation().Equals(FVector(0, 0, 100), 2.5)) << Utf8(Soldier->GetActorLocation().ToString());
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());
	EXPECT_FALSE(Controller->bMenuOpen);
	// The start is the first one even when a pawn already stands on it.
	AActor* Start = Harness.World()->GetAuthGameMode()->ChoosePlayerStart(Controller);
	ASSERT_NE(Start, nullptr);
	EXPECT_TRUE(Start->GetActorLocation().Equals(FVector(0, 0, 100), 1e-6));
}

TEST_F(MatchMode, ReportsTheWorldReadyOnlyToAWaitingMatch)
{
	EXPECT_EQ(UQIRNMatch::GetActive(Harness.World()), nullptr) << "no match was waiting";
	StartMatch();
	EXPECT_EQ(UQIRNMatch::GetActive(Harness.World()), Match);
	EXPECT_FALSE(Match->bPending);
	const std::vector<SiteRequest> Upgrades = Room->Upgrades();
	// Exactly one upgrade, so the match connected once, and with the code from the pending setup.
	ASSERT_EQ(Upgrades.size(), 1u);
	EXPECT_EQ(Upgrades[0].Path(), "/api/room/ROOM42/ws");
}

TEST_F(MatchMode, WithoutAMatchTheControllerLeavesTheSoldierAlone)
{
	// Set to false by hand because a controller with a running match writes this flag itself;
	// closing the menu there makes it true. Here it has to stay false, although the soldier still
	// reports "pause".
	Soldier->bCanAct = false;
	Tap(EKeys::Escape);
	EXPECT_FALSE(Controller->bMenuOpen);
	EXPECT_FALSE(Soldier->bCanAct) << "the flags keep their values";
	EXPECT_TRUE(Soldier->PressedActions.Contains(FName(TEXT("pause"))));
}

TEST_F(MatchMode, EscapeOrStartOpensTheMenuAndClosesItWithoutAPage)
{
	StartMatch();
	for (const FKey& Key : {EKeys::Escape, EKeys::Gamepad_Special_Right})
	{
		// Cleared for each key, so the counts of 1 below belong to this round alone.
		FAudioLog::Clear();
		Tap(Key);
		EXPECT_TRUE(Controller->bMenuOpen) << Utf8(Key.GetFName().ToString());
		EXPECT_FALSE(Soldier->bInputEnabled);
		EXPECT_FALSE(Soldier->bCanAct);
		EXPECT_EQ(FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/UI_Open.UI_Open")).Num(), 1);
		Input->PressKey(EKeys::W);
		Run();
		EXPECT_EQ(Soldier->MoveForward, 0.0f) << "no input while the menu is open";
		// Let go before the menu closes, so that W is not still held when input is enabled again.
		Input->ReleaseKey(EKeys::W);
		// No page is shown, so the same key closes the menu again.
		Tap(Key);
		EXPECT_FALSE(Controller->bMenuOpen);
		EXPECT_TRUE(Soldier->bInputEnabled);
		EXPECT_TRUE(Soldier->bCanAct);
		EXPECT_EQ(FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/UI_Close.UI_Close")).Num(), 1);
		EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameOnly"));
	}
}

TEST_F(MatchMode, EscapeDuringTheKillcamSkipsIt)
{
	StartMatch();
	// Escape is used up by the skip: the same press must not open the menu as well.
	Match->bKillcamPending = Match->bKillcamPlaying = true;
	Tap(EKeys::Escape);
	EXPECT_FALSE(Match->bKillcamPlaying);
	EXPECT_FALSE(Controller->bMenuOpen);
	Run();
	Tap(EKeys::Escape);
	EXPECT_TRUE(Controller->bMenuOpen) << "a second Escape opens the menu";
}

TEST_F(MatchMode, ChangeClassOpensTheMenuOnlyWhileDeadInAModeWithClasses)
{
	// The menu opens for a dead soldier in any mode here but "gun". A mode the game does not know
	// counts as one with classes.
	const struct
	{
		const TCHAR* Mode;
		bool bAlive;
		FKey Key;
		bool bOpens;
	} Cases[] = {
		{TEXT("tdm"), false, EKeys::B, true},
		{TEXT("tdm"), false, EKeys::Gamepad_FaceButton_Top, true},
		{TEXT("tdm"), true, EKeys::B, false},
		{TEXT("gun"), false, EKeys::B, false},
		{TEXT("unknown"), false, EKeys::B, true},
	};
	StartMatch();
	for (const auto& Case : Cases)
	{
		// A row before may have left the menu open. The frame after these lines also clears the
		// last row's actions and lets the controller see the new mode and state before the key is
		// pressed.
		Controller->SetMenuOpen(false);
		Match->Mode = Case.Mode;
		Match->bAlive = Case.bAlive;
		Run();
		// The controller sees the soldier's actions of the frame before.
		Tap(Case.Key);
		Run();
		EXPECT_EQ(Controller->bMenuOpen, Case.bOpens) << Utf8(Case.Mode) << " alive " << Case.bAlive << " " << Utf8(Case.Key.GetFName().ToString());
	}
}

TEST_F(MatchMode, TheMatchEndingClosesTheMenuAndStopsActing)
{
	StartMatch();
	Tap(EKeys::Escape);
	ASSERT_TRUE(Controller->bMenuOpen);
	FAudioLog::Clear();
	Match->bOver = true;
	Run();
	EXPECT_FALSE(Controller->bMenuOpen);
	EXPECT_EQ(FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/UI_Close.UI_Close")).Num(), 1);
	// The menu is closed, yet the soldier may not act, unlike after closing it by key: the end of
	// the match decides.
	EXPECT_FALSE(Soldier->bCanAct);
	Tap(EKeys::Escape);
	EXPECT_FALSE(Controller->bMenuOpen) << "no menu after the end";
}

TEST_F(MatchMode, OpeningTheMenuThrowsACookedGrenade)
{
	StartMatch();
	FQIRNLoadout Loadout;
	Loadout.Lethal = TEXT("frag");
	Soldier->Arsenal.ApplyLoadout(Loadout, false);
	// Set after the loadout, so there is exactly one grenade whatever the loadout gives.
	Soldier->Arsenal.LethalCount = 1;
	Place(0, 0);
	Input->PressKey(EKeys::Q);
	Run(2);
	ASSERT_TRUE(Soldier->Arsenal.bCooking);
	// Q stays down throughout, so the throw comes from the menu opening and not from letting go of
	// the key. The grenade must end up as a projectile, not vanish with the cooking.
	Input->PressKey(EKeys::Escape);
	Run();
	EXPECT_TRUE(Controller->bMenuOpen);
	EXPECT_FALSE(Soldier->Arsenal.bCooking);
	EXPECT_EQ(Soldier->Arsenal.Projectiles.Num(), 1);
	Input->ReleaseKey(EKeys::Escape);
	Input->ReleaseKey(EKeys::Q);
}
}
