// The end screen against the draw list (UI scale 1, a 1920 x 1080 widget, text measured half its
// size wide and its size high): the result by mode kind, the podium, the statistics with the
// rank bar, and the buttons whose areas the mouse uses.

#include "GoldenPicture.h"
#include "HudTestSupport.h"
#include "Misc/TestClock.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	void ExpectArea(const FSlateRect& Area, float Left, float Top, float Right, float Bottom)
	{
		EXPECT_FLOAT_EQ(Area.Left, Left);
		EXPECT_FLOAT_EQ(Area.Top, Top);
		EXPECT_FLOAT_EQ(Area.Right, Right);
		EXPECT_FLOAT_EQ(Area.Bottom, Bottom);
	}

	FQIRNRemotePlayer Player(int32 Id, const TCHAR* Name, bool bIsMe, int32 Score, int32 Kills)
	{
		FQIRNRemotePlayer Row;
		Row.Id = Id;
		Row.Name = Name;
		Row.bIsMe = bIsMe;
		Row.Score = Score;
		Row.Kills = Kills;
		return Row;
	}

	// An end-screen fixture: the local player (id 1) with two others in the vault.
	struct FEndScreenFixture : FHudPaintFixture
	{
		FEndScreenFixture()
		{
			if (!IsReady())
			{
				return;
			}
			Match->MyId = 1;
			Match->Map = TEXT("vault");
			Match->Players = {{1, Player(1, TEXT("ann"), true, 50, 1)}, {2, Player(2, TEXT("bo"), false, 90, 5)}, {3, Player(3, TEXT("cy"), false, 10, 3)}};
		}

		void Open(const TCHAR* Over) { Hud->ShowMatchOver(Json(Over)); }
	};
}

TEST(HudEndScreenLayoutTest, TheResultByModeKind)
{
	FEndScreenFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	const FLinearColor Ally = QIRNHudColors::HudAlly;
	const FLinearColor Enemy = QIRNHudColors::HudEnemy;
	const struct
	{
		const TCHAR* Mode;
		int32 Team;
		bool bNoMap;
		const TCHAR* Over;
		const TCHAR* Title;
		FLinearColor Colour;
		const TCHAR* Subtitle;
	} Cases[] = {
		{TEXT("tdm"), 1, false, TEXT(R"({"team": 1, "ts": [60, 75]})"), TEXT("VICTORY"), Ally, TEXT("TEAM DEATHMATCH \u00B7 THE VAULT \u00B7 75 - 60")},
		// Without "ts" the match's own scores (3 and 4).
		{TEXT("tdm"), 0, false, TEXT("{}"), TEXT("DRAW"), Enemy, TEXT("TEAM DEATHMATCH \u00B7 THE VAULT \u00B7 3 - 4")},
		// A team number past the two teams is the second team; a score that is no number is 0.
		{TEXT("tdm"), 5, false, TEXT(R"({"team": 0, "ts": [10.6, "x", 99]})"), TEXT("DEFEAT"), Enemy,
			TEXT("TEAM DEATHMATCH \u00B7 THE VAULT \u00B7 0 - 11")},
		{TEXT("dm"), 0, false, TEXT(R"({"winner": "Bo"})"), TEXT("3RD PLACE"), Enemy, TEXT("DM \u00B7 THE VAULT \u00B7 BO WINS")},
		{TEXT("dm"), 0, true, TEXT(R"({"winner": "Bo", "winnerId": 2})"), TEXT("3RD PLACE"), Enemy, TEXT("DM \u00B7 THE WHOLE MUSEUM \u00B7 BO WINS")},
		{TEXT("dm"), 0, false, TEXT(R"({"winner": "ann", "winnerId": 1})"), TEXT("VICTORY"), Ally, TEXT("DM \u00B7 THE VAULT")},
		{TEXT("tdm"), 1, false, TEXT(R"({"late": 1, "winner": "bo", "team": 1})"), TEXT("MATCH OVER"), Enemy, TEXT("TEAM DEATHMATCH \u00B7 BO WINS")},
		{TEXT("museum"), 0, false, TEXT(R"({"won": true, "time": 125.9})"), TEXT("MUSEUM SECURED"), Ally, TEXT("MUSEUM \u00B7 2:05")},
		{TEXT("mission"), 0, false, TEXT(R"({"won": 1})"), TEXT("MISSION COMPLETE"), Ally, TEXT("MISSION \u00B7 0:00")},
		{TEXT("coop"), 0, false, TEXT(R"({"won": false, "time": 61})"), TEXT("MISSION FAILED"), Enemy, TEXT("COOP \u00B7 1:01")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Over));
		Match.Mode = Case.Mode;
		Match.MyTeam = Case.Team;
		Match.TeamScores[0] = 3;
		Match.TeamScores[1] = 4;
		Match.Map = Case.bNoMap ? FString() : FString(TEXT("vault"));
		Fixture.Open(Case.Over);
		Fixture.Paint();
		const FSlateDrawElement* Title = Fixture.FindText(Case.Title);
		ASSERT_NE(Title, nullptr) << TCHAR_TO_UTF8(Case.Title);
		EXPECT_EQ(Title->Tint, Case.Colour);
		EXPECT_EQ(Title->Layer, 11);
		const FSlateDrawElement* Subtitle = Fixture.FindText(Case.Subtitle);
		ASSERT_NE(Subtitle, nullptr) << TCHAR_TO_UTF8(Case.Subtitle);
		EXPECT_EQ(Subtitle->Tint, Muted());
	}
}

TEST(HudEndScreenLayoutTest, ButtonsWhereThePlayerMayRestart)
{
	FEndScreenFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Match.Mode = TEXT("tdm");
	Match.bIsHost = true;
	Match.bOver = true;
	Fixture.Open(TEXT("{}"));
	Fixture.Paint();

	// Title 72 and subtitle 16.5 high, no podium, the statistics 102.5 high, buttons 48: the
	// screen starts at y 407.5; the backdrop covers the widget under everything.
	const FSlateDrawElement& Backdrop = Fixture.Drawn()[Fixture.Drawn().IndexOfByPredicate([](const FSlateDrawElement& Element)
		{ return Element.Size == FVector2D(1920.0, 1080.0); })];
	EXPECT_EQ(Backdrop.Layer, 10);
	EXPECT_EQ(Backdrop.Tint, FQIRNHudPainter::AdjustAlpha(FLinearColor(0.016f, 0.02f, 0.03f, 0.72f)));
	ExpectText(Fixture, TEXT("DRAW"), FVector2D(960.0 - 72.0, 407.5), QIRNHudColors::HudEnemy);
	const TArray<const FSlateDrawElement*> Panel = Fixture.FindBoxes(FVector2D(720.0, 102.5));
	ASSERT_EQ(Panel.Num(), 1);
	EXPECT_EQ(Panel[0]->Position, FVector2D(600.0, 522.0));
	ExpectText(Fixture, TEXT("SCORE"), FVector2D(620.0, 536.0), Muted());
	ExpectText(Fixture, TEXT("50"), FVector2D(1286.5, 536.0), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("KILLS / DEATHS / ASSISTS"), FVector2D(620.0, 555.5), Muted());

	// PLAY AGAIN (169.375 wide with its ENTER chip) and MENU (114.625 with ESC), 12 apart,
	// centred at the row y 640.5.
	ExpectArea(Hud.PlayAgainRect, 812.0f, 640.5f, 981.375f, 688.5f);
	ExpectArea(Hud.MenuRect, 993.375f, 640.5f, 1108.0f, 688.5f);
	ExpectText(Fixture, TEXT("PLAY AGAIN"), FVector2D(838.0, 657.0), FLinearColor(0.00304f, 0.00368f, 0.00518f, 1.0f));
	ExpectText(Fixture, TEXT("MENU"), FVector2D(1019.375, 657.0), QIRNHudColors::HudWhite);
	ASSERT_NE(Fixture.FindText(TEXT("ENTER")), nullptr);
	const TArray<const FSlateDrawElement*> Buttons = Fixture.FindBoxes(FVector2D(169.375, 48.0));
	ASSERT_EQ(Buttons.Num(), 1);
	EXPECT_EQ(Buttons[0]->Tint, QIRNHudColors::HudText);
	EXPECT_FLOAT_EQ(Buttons[0]->Brush.OutlineSettings.Width, 1.0f);

	// The mouse finds the painted buttons; the hovered one gets a gold outline.
	Hud.OnMouseMove(FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform()), FPointerEvent(FVector2D(1050.0, 660.0)));
	EXPECT_EQ(Hud.HoveredButton, 1);
	Fixture.Paint();
	const TArray<const FSlateDrawElement*> Menu = Fixture.FindBoxes(FVector2D(114.625, 48.0));
	ASSERT_EQ(Menu.Num(), 1);
	EXPECT_EQ(Menu[0]->Brush.OutlineSettings.Color.GetSpecifiedColor(), QIRNHudColors::HudGold);
	EXPECT_FLOAT_EQ(Menu[0]->Brush.OutlineSettings.Width, 2.0f);

	// A public room's guest waits for the host: only MENU has an area. On a gamepad the chips
	// show the face buttons.
	Match.bIsHost = false;
	Fixture.Soldier->bUsingGamepad = true;
	Fixture.Paint();
	ExpectArea(Hud.PlayAgainRect, -1.0f, -1.0f, -1.0f, -1.0f);
	ExpectText(Fixture, TEXT("WAITING FOR THE HOST"), FVector2D(960.0 - (127.5 + 12.0 + 114.0) / 2, 658.125), Muted());
	ExpectArea(Hud.MenuRect, 960.0f - 253.5f / 2 + 139.5f, 640.5f, 960.0f + 253.5f / 2, 688.5f);
	EXPECT_EQ(Fixture.FindText(TEXT("PLAY AGAIN")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("B")), nullptr);

	// A private room offers PLAY AGAIN to everyone, and no experience.
	Match.bPrivate = true;
	Fixture.Open(TEXT(R"({"xp": {"total": 10}})"));
	Fixture.Paint();
	EXPECT_GT(Hud.PlayAgainRect.Right, Hud.PlayAgainRect.Left);
	ASSERT_NE(Fixture.FindText(TEXT("OFFLINE MATCH")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("NO XP IN OFFLINE MATCHES")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("XP EARNED")), nullptr);
}

TEST(HudEndScreenLayoutTest, PodiumExperienceAndTheRankBar)
{
	FTestClock Clock{500.0};
	FEndScreenFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.Players[1].Kills = 4;
	Match.Players[1].Deaths = 2;
	Match.Players[1].Assists = 1;
	// 400 experience is half of the first level's 800.
	Fixture.Open(TEXT(R"({"podium": [2, 1, 3], "xp": {"total": 350, "match": 300, "bonus": 50.9, "rank": {"before": 3, "after": 4, "xp": 400}}})"));
	Fixture.Paint();

	// Three blocks 174 wide and 26 apart from x 673: second, first (taller), third, standing on
	// y 558; the screen starts at 313.5.
	const struct
	{
		const TCHAR* Place;
		double Left;
		double Top;
		double Height;
		const TCHAR* Name;
	} Blocks[] = {{TEXT("2ND"), 673.0, 448.0, 110.0, TEXT("ANN")}, {TEXT("1ST"), 873.0, 428.0, 130.0, TEXT("BO")}, {TEXT("3RD"), 1073.0, 448.0, 110.0, TEXT("CY")}};
	for (const auto& Block : Blocks)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Block.Place));
		const TArray<const FSlateDrawElement*> Found = Fixture.FindBoxes(FVector2D(174.0, Block.Height));
		ASSERT_FALSE(Found.IsEmpty());
		EXPECT_TRUE(Found.ContainsByPredicate([&](const FSlateDrawElement* Element) { return Element->Position == FVector2D(Block.Left, Block.Top); }));
		const double Centre = Block.Left + 87.0;
		ExpectText(Fixture, Block.Place, FVector2D(Centre - 16.875, Block.Top + 12.0), QIRNHudColors::HudGold);
		ExpectText(Fixture, Block.Name, FVector2D(Centre - 4.5 * FString(Block.Name).Len(), Block.Top + 34.5), QIRNHudColors::HudText);
	}
	ASSERT_NE(Fixture.FindText(TEXT("90 SCORE \u00B7 5 K / 0 D")), nullptr);
	const TArray<const FSlateDrawElement*> Stripes = Fixture.FindBoxes(FVector2D(174.0, 3.0));
	ASSERT_EQ(Stripes.Num(), 3);
	EXPECT_EQ(Stripes[1]->Tint, QIRNHudColors::HudGold);

	// The statistics from y 576, 142.5 high with the experience rows.
	ASSERT_EQ(Fixture.FindBoxes(FVector2D(720.0, 142.5)).Num(), 1);
	ExpectText(Fixture, TEXT("4 / 2 / 1"), FVector2D(1300.0 - 9 * 6.75, 609.5), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("+350  (300 + 50 MATCH BONUS)"), FVector2D(1300.0 - 28 * 6.75, 629.0), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("3"), FVector2D(646.0, 654.5), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("RANK UP! 4"), FVector2D(1232.5, 654.5), QIRNHudColors::HudGold);

	// The rank bar, shortened by the RANK UP text: empty at first, three quarters of its way in
	// after 0.9 s (half the ease), at its level's half after 1.6 s.
	const auto RankFill = [&]() -> double
	{
		const TArray<const FSlateDrawElement*> Bars = Fixture.FindBoxes(FVector2D(538.5, 8.0));
		EXPECT_EQ(Bars.Num(), 1);
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.Tint == QIRNHudColors::HudGold && Element.Size.Y == 8.0 && Element.Position == FVector2D(680.0, 661.5))
			{
				return Element.Size.X;
			}
		}
		return 0.0;
	};
	EXPECT_EQ(RankFill(), 0.0);
	Clock.Advance(0.9);
	Fixture.Paint();
	EXPECT_NEAR(RankFill(), 538.5 * 0.5 * 0.875, 1e-3);
	Clock.Advance(0.7);
	Fixture.Paint();
	EXPECT_NEAR(RankFill(), 269.25, 1e-3);

	// Two on the podium stand in the room's order; ids that are no number or no player are skipped.
	Fixture.Open(TEXT(R"({"podium": ["x", 9, 2, 1]})"));
	Fixture.Paint();
	ExpectText(Fixture, TEXT("1ST"), FVector2D(773.0 + 87.0 - 16.875, 460.0), QIRNHudColors::HudGold);
	ExpectText(Fixture, TEXT("2ND"), FVector2D(973.0 + 87.0 - 16.875, 480.0), QIRNHudColors::HudGold);
	EXPECT_EQ(Fixture.FindText(TEXT("3RD")), nullptr);
}

TEST(HudEndScreenLayoutTest, PictureInTheHudFontsMatchesItsGolden)
{
	FTestClock Clock{500.0};
	FHudPaintFixture Fixture(FHudPaintFixture::EContent::Project);
	ASSERT_TRUE(Fixture.IsReady());
	ASSERT_NE(Fixture.Hud->BoldFontFace, nullptr);
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.MyId = 1;
	Match.MyTeam = 1;
	Match.Map = TEXT("gemvault");
	Match.bIsHost = true;
	Match.bOver = true;
	Match.Players = {{1, Player(1, TEXT("ann"), true, 50, 4)}, {2, Player(2, TEXT("bo"), false, 90, 5)}, {3, Player(3, TEXT("cy"), false, 10, 3)}};
	Fixture.Hud->ShowMatchOver(Json(TEXT(R"({"team": 1, "ts": [60, 75], "podium": [2, 1, 3],
		"xp": {"total": 350, "match": 300, "bonus": 50, "rank": {"before": 3, "after": 4, "xp": 400}}})")));
	Clock.Advance(2.0);
	// The whole screen at a third of its size.
	Fixture.Paint(0, FSlateLayoutTransform(1.0f / 3.0f, FVector2D(0.0, 0.0)));
	EXPECT_TRUE(MatchesGoldenPicture(Fixture.Elements, 640, 360, TEXT("Hud/Golden/EndScreen.png")));
}
