// The HUD's overlays between fights against the draw list (UI scale 1, a 1920 x 1080 widget, text
// measured half its size wide and its size high): the killcam frame, the death card, the
// countdown before the match and the scoreboard.

#include "HudTestSupport.h"
#include "Misc/TestClock.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	// Sets just the fields that place a row on the board and dim it; a test that needs the
	// own-player mark, the bot tag or a rank sets them on the returned copy.
	FQIRNRemotePlayer Player(int32 Id, const TCHAR* Name, int32 Team, int32 Score, bool bAlive)
	{
		FQIRNRemotePlayer Row;
		Row.Id = Id;
		Row.Name = Name;
		Row.Team = Team;
		Row.Score = Score;
		Row.bAlive = bAlive;
		return Row;
	}
}

TEST(HudOverlaysTest, TheKillcamFrameWithItsSkipKey)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	Fixture.Match->Mode = TEXT("tdm");
	Fixture.Hud->SetKillcam(true);
	Fixture.Match->bKillcamPlaying = true;
	Fixture.Paint();
	// Each bar is 9% of the height: 0.09 x 1080 = 97.2, so the lower one starts at 1080 - 97.2 =
	// 982.8.
	const TArray<const FSlateDrawElement*> Bars = Fixture.FindBoxes(FVector2D(1920.0, 97.2));
	ASSERT_EQ(Bars.Num(), 2);
	EXPECT_EQ(Bars[0]->Position, FVector2D(0.0, 0.0));
	EXPECT_TRUE(Bars[1]->Position.Equals(FVector2D(0.0, 982.8), 1e-3));
	EXPECT_EQ(Bars[0]->Tint, QIRNHudColors::HudBlack);
	ExpectText(Fixture, TEXT("KILLCAM"), FVector2D(920.625, 90.0), QIRNHudColors::HudText);
	// "SKIP" ends 40 from the right; its key's chip 8 px before it.
	ExpectText(Fixture, TEXT("SKIP"), FVector2D(1856.0, 939.2), Muted());
	// Five characters of 4.875 plus 10 of padding make 34.375, and 1856 - 8 - 34.375 puts the
	// chip's left edge at 1813.625.
	const TArray<const FSlateDrawElement*> Space = Fixture.FindBoxes(FVector2D(34.375, 24.0));
	ASSERT_EQ(Space.Num(), 1);
	EXPECT_TRUE(Space[0]->Position.Equals(FVector2D(1813.625, 937.2), 1e-3));
	EXPECT_EQ(Fixture.FindText(TEXT("NORTH")), nullptr);

	// The key's name is chosen at paint time, so a repaint is enough to swap it. "A" needs less
	// than the 24 minimum, and the chip keeps its right edge: 1848 - 24 = 1824.
	Fixture.Soldier->bUsingGamepad = true;
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("A")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("SPACE")), nullptr);
	const TArray<const FSlateDrawElement*> Button = Fixture.FindBoxes(FVector2D(24.0, 24.0));
	ASSERT_EQ(Button.Num(), 1);
	EXPECT_TRUE(Button[0]->Position.Equals(FVector2D(1824.0, 937.2), 1e-3));
}

TEST(HudOverlaysTest, TheDeathCardStacksTheKillerOverTheRespawnLine)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Fixture.Match->Mode = TEXT("tdm");
	// The name is shown in capitals with a bot mark after it, the weapon id by its display name,
	// and 62.5 health as 63.
	Hud.ShowDeathCard(true, TEXT("bo"), false, true, TEXT("warden"), 62.5f, TEXT("KILLED"));
	Hud.SetRespawn(2.1f, true);
	Fixture.Paint();

	// B19 lines 14.25 high ending at 0.84 H: RESPAWN IN 3 [B] CHANGE CLASS centred.
	ExpectText(Fixture, TEXT("RESPAWN IN "), FVector2D(850.5, 892.95), QIRNHudColors::HudText);
	// Seconds round up, so 2.1 reads 3. The pieces follow one another: 850.5 + 11 x 7.125 =
	// 928.875 for the digit, then the chip at 954 and the label at 984, which ends at 1069.5 and
	// so centres the whole line on 960.
	ExpectText(Fixture, TEXT("3"), FVector2D(928.875, 892.95), QIRNHudColors::HudGold);
	ExpectText(Fixture, TEXT("CHANGE CLASS"), FVector2D(984.0, 892.95), QIRNHudColors::HudText);
	ASSERT_NE(Fixture.FindText(TEXT("B")), nullptr);
	const TArray<const FSlateDrawElement*> Chip = Fixture.FindBoxes(FVector2D(24.0, 24.0));
	ASSERT_EQ(Chip.Num(), 1);
	// The chip shares the text's middle: 888.075 + 12 and 892.95 + 7.125 are both 900.075.
	EXPECT_TRUE(Chip[0]->Position.Equals(FVector2D(954.0, 888.075), 1e-3));
	// Upwards from 14 above it: the weapon line, the killer, "KILLED BY".
	ExpectText(Fixture, TEXT("Warden \u00B7 63 HP LEFT"), FVector2D(899.4375, 866.2), Muted());
	// The stack is built from the bottom up, each line's height taken off the y below it: 878.95 -
	// 12.75 = 866.2 for the weapon, - 30 = 836.2 for the killer, - 11.25 = 824.95 for the heading.
	ExpectText(Fixture, TEXT("BO  BOT"), FVector2D(907.5, 836.2), QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("KILLED BY"), FVector2D(934.6875, 824.95), Muted());

	// Lower while the killcam plays; an ally in the text colour; on a gamepad "Y"; no classes, no chip.
	Hud.bDeathKillerAlly = true;
	// Without the class hint the line is just the label and the digit, and it is centred again on
	// that shorter width.
	Hud.bRespawnLoadouts = false;
	Hud.SetKillcam(true);
	Fixture.Match->bKillcamPlaying = true;
	Fixture.Paint();
	// During the killcam the line ends at 0.87 of the height instead of 0.84, so the card moves
	// down 32.4 as a whole: the killer goes from 836.2 to 868.6.
	ExpectText(Fixture, TEXT("RESPAWN IN "), FVector2D(960.0 - (78.375 + 7.125) / 2, 925.35), QIRNHudColors::HudText);
	EXPECT_EQ(Fixture.FindText(TEXT("CHANGE CLASS")), nullptr);
	ExpectText(Fixture, TEXT("BO  BOT"), FVector2D(907.5, 868.6), QIRNHudColors::HudText);

	// No killer: the cause alone, over no respawn line.
	Hud.DeathKiller.Reset();
	Hud.DeathCause = TEXT("LEFT THE COMBAT AREA");
	// A negative time means no respawn line. Its room is kept all the same: the cause still ends
	// at 878.95, where the weapon line ended before.
	Hud.RespawnSeconds = -1.0f;
	// The HUD's own killcam flag is still set here, so the card's return to its higher place
	// depends on the match's flag.
	Fixture.Match->bKillcamPlaying = false;
	Fixture.Paint();
	ExpectText(Fixture, TEXT("LEFT THE COMBAT AREA"), FVector2D(960.0 - 20 * 7.5, 878.95 - 30.0), QIRNHudColors::HudText);
	EXPECT_EQ(Fixture.FindText(TEXT("KILLED BY")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("RESPAWN IN ")), nullptr);

	// Not once the match is over.
	Fixture.Match->bOver = true;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("LEFT THE COMBAT AREA")), nullptr);
}

TEST(HudOverlaysTest, TheCountdownBeforeTheMatch)
{
	// Declared before the fixture, so the time is already fixed when the fixture is built and the
	// clock outlives it.
	FTestClock Clock{100.0};
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.Map = TEXT("vault");
	Match.State = TEXT("pregame");
	// 3.2 seconds remain at clock time 100, and the countdown rounds up to 4.
	Match.StateEndsAt = 103.2;
	Fixture.Paint();
	const TArray<const FSlateDrawElement*> Shade = Fixture.FindBoxes(FVector2D(1920.0, 1080.0));
	ASSERT_EQ(Shade.Num(), 1);
	// The expected tint goes through the painter's own alpha adjustment, so this checks the 0.25
	// shade and leaves the curve to the painter's tests.
	EXPECT_EQ(Shade[0]->Tint, FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudBlack.CopyWithNewOpacity(0.25f)));
	ExpectText(Fixture, TEXT("Team Deathmatch"), FVector2D(830.625, 410.0), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("The Vault"), FVector2D(926.25, 444.5), Muted());
	ExpectText(Fixture, TEXT("4"), FVector2D(937.5, 469.5), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("MATCH BEGINS"), FVector2D(924.0, 577.5), QIRNHudColors::HudGold);

	// Now 1.8 seconds past the end: the number stops at 0 instead of going negative, and the
	// overlay stays until the state itself changes.
	Clock.Advance(5.0);
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("0")), nullptr);
	Match.State = TEXT("live");
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("MATCH BEGINS")), nullptr);
}

TEST(HudOverlaysTest, TheScoreboardByTeamsWhileItsKeyIsHeld)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.Map = TEXT("vault");
	Match.RoomCode = TEXT("ABC123");
	Match.MyTeam = 0;
	Match.TeamScores[0] = 7;
	Match.TeamScores[1] = 4;
	FQIRNRemotePlayer Me = Player(1, TEXT("ann"), 0, 50, true);
	Me.bIsMe = true;
	Me.Platform = TEXT("app");
	Me.Rank = 3;
	Me.Kills = 4;
	Me.Deaths = 2;
	Me.Assists = 1;
	FQIRNRemotePlayer Bot = Player(2, TEXT("bo"), 1, 90, false);
	Bot.bBot = true;
	// The ids are not in score order within team 0 (50, 10, 20), so the order checked below has to
	// come from sorting.
	Match.Players = {{1, Me}, {2, Bot}, {3, Player(3, TEXT("cy"), 0, 10, true)}, {4, Player(4, TEXT("di"), 1, 5, true)},
		{5, Player(5, TEXT("ed"), 0, 20, true)}};
	Fixture.Soldier->bScoreboardHeld = true;
	Fixture.Paint();

	// A 980 wide panel from y 129.6; 20.75 high rows; two team headers and 20 more than a plain board.
	const TArray<const FSlateDrawElement*> Panel = Fixture.FindBoxes(FVector2D(980.0, 258.5));
	// The 61.5 over a plain board's 197 is two headers of 20.75 plus 20.
	ASSERT_EQ(Panel.Num(), 1);
	EXPECT_TRUE(Panel[0]->Position.Equals(FVector2D(470.0, 129.6), 1e-3));
	EXPECT_EQ(Panel[0]->Layer, 6);
	ExpectText(Fixture, TEXT("Team Deathmatch"), FVector2D(494.0, 147.6), QIRNHudColors::HudText);
	// Right-aligned to the panel's inner edge: 470 + 980 - 24 = 1426, less 23 characters of 5.625.
	ExpectText(Fixture, TEXT("The Vault \u00B7 CODE ABC123"), FVector2D(1296.625, 151.6), Muted());
	EXPECT_EQ(Fixture.FindText(TEXT("Team Deathmatch"))->Layer, 7);
	ExpectText(Fixture, TEXT("NAME"), FVector2D(494.0, 176.1), Muted());
	ExpectText(Fixture, TEXT("SCORE"), FVector2D(1071.625, 176.1), Muted());
	ExpectText(Fixture, TEXT("KILLS"), FVector2D(1206.0 - 24.375, 176.1), Muted());
	ExpectText(Fixture, TEXT("ASSISTS"), FVector2D(1426.0 - 34.125, 176.1), Muted());
	EXPECT_EQ(Fixture.FindText(TEXT("CAPTURES")), nullptr);

	// The own team first, its rows by score; the own row highlighted.
	ExpectText(Fixture, TEXT("North Watch \u00B7 7"), FVector2D(494.0, 202.85), QIRNHudColors::HudAlly);
	ExpectText(Fixture, TEXT("ANN"), FVector2D(524.25, 227.6), QIRNHudColors::HudText);
	// The tag follows the measured name by 6: 524.25 + 3 x 6.375 + 6 = 549.375.
	ExpectText(Fixture, TEXT("APP"), FVector2D(549.375, 231.6), Muted());
	ExpectText(Fixture, TEXT("50"), FVector2D(1083.25, 227.6), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("3"), FVector2D(511.0, 229.6), QIRNHudColors::HudGold);
	// The highlight is 1 less than the row's 20.75, which leaves room for the row's separator
	// line.
	const TArray<const FSlateDrawElement*> Highlight = Fixture.FindBoxes(FVector2D(948.0, 19.75));
	ASSERT_EQ(Highlight.Num(), 1);
	EXPECT_TRUE(Highlight[0]->Position.Equals(FVector2D(486.0, 224.6), 1e-3));
	EXPECT_TRUE(Highlight[0]->Tint.Equals(FLinearColor(0.95f, 0.76f, 0.31f, 0.14f), 1e-6f));
	ExpectText(Fixture, TEXT("ED"), FVector2D(524.25, 248.35), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("CY"), FVector2D(524.25, 269.1), QIRNHudColors::HudText);
	// Then the other team; a dead player's row is dimmed.
	ExpectText(Fixture, TEXT("South Raiders · 4"), FVector2D(494.0, 295.85), QIRNHudColors::HudEnemy);
	// Being dead dims a row but does not move it: with 90 points it stays above the living player
	// with 5. The other team comes second although this is the highest score on the board.
	ExpectText(Fixture, TEXT("BO"), FVector2D(524.25, 320.6), QIRNHudColors::HudText.CopyWithNewOpacity(0.55f));
	ExpectText(Fixture, TEXT("BOT"), FVector2D(543.0, 324.6), QIRNHudColors::HudText.CopyWithNewOpacity(0.341f));
	ExpectText(Fixture, TEXT("DI"), FVector2D(524.25, 341.35), QIRNHudColors::HudText);
	// One separator for each of the five players; the team headers have none.
	EXPECT_EQ(Fixture.FindBoxes(FVector2D(948.0, 1.0)).Num(), 5);

	// By mode: the columns, the board's height, and how the room is named.
	const struct
	{
		const TCHAR* Mode;
		bool bPrivate;
		double Height;
		const TCHAR* Second;
		// The captures column takes 110 from the right-hand side, so the score's right edge moves
		// from 1096 to 986.
		double ScoreRight;
		const TCHAR* Where;
	} Modes[] = {{TEXT("dm"), true, 197.0, TEXT("KILLS"), 1096.0, TEXT("The Vault \u00B7 OFFLINE")},
		{TEXT("dom"), false, 258.5, TEXT("KILLS"), 986.0, TEXT("The Vault \u00B7 CODE ABC123")},
		{TEXT("museum"), false, 197.0, TEXT("INTRUDERS"), 1096.0, TEXT("The Vault \u00B7 CODE ABC123")}};
	for (const auto& Case : Modes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Mode));
		Match.Mode = Case.Mode;
		// The room code stays set throughout, so the first case shows that a private match is
		// named OFFLINE in its place.
		Match.bPrivate = Case.bPrivate;
		Fixture.Paint();
		EXPECT_EQ(Fixture.FindBoxes(FVector2D(980.0, Case.Height)).Num(), 1);
		ASSERT_NE(Fixture.FindText(Case.Second), nullptr);
		ExpectText(Fixture, TEXT("SCORE"), FVector2D(Case.ScoreRight - 24.375, 176.1), Muted());
		ASSERT_NE(Fixture.FindText(Case.Where), nullptr);
		EXPECT_EQ(Fixture.FindText(TEXT("CAPTURES")) != nullptr, FString(Case.Mode) == TEXT("dom"));
	}

	// Not under the end screen, nor without the key.
	Fixture.Hud->ShowMatchOver(MakeShared<FJsonObject>());
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("NAME")), nullptr);
	// Clears the end screen, so that the last check depends on the released key alone.
	Fixture.Hud->ResetForRestart();
	Fixture.Soldier->bScoreboardHeld = false;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("NAME")), nullptr);
}
