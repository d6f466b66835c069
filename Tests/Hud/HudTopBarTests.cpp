// The HUD's top bar by mode kind and the mission step at the left, against the draw list (UI scale
// 1, a 1920 x 1080 widget, text measured half its size wide and its size high), and golden
// pictures of them in the HUD's fonts.

#include "GoldenPicture.h"
#include "HudTestSupport.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	struct FBar
	{
		double X;
		double Width;
		FLinearColor Colour;
	};
}

TEST(HudTopBarTest, TeamScoresRaceToTheLimitFromTheTimer)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	const FLinearColor Back = QIRNHudColors::HudWhite.CopyWithNewOpacity(0.14f);
	const FLinearColor Ally = QIRNHudColors::HudAlly;
	const FLinearColor Enemy = QIRNHudColors::HudEnemy;
	// The timer is 64 wide from x 928; the own bar ends 12 left of it, the enemy bar starts 12
	// right of it; the score blocks are centred at 748 and 1172.
	const struct
	{
		const TCHAR* Mode;
		int32 Team;
		int32 Scores[2];
		float TimeLeft;
		const TCHAR* Left;
		const TCHAR* LeftName;
		const TCHAR* Right;
		const TCHAR* RightName;
		const TCHAR* Clock;
		FLinearColor ClockColour;
		TArray<FBar> Bars;
	} Cases[] = {
		// No limit in the rules: 75. No team yet: team 0 is own.
		{TEXT("tdm"), -1, {30, 90}, 59.5f, TEXT("30"), TEXT("NORTH"), TEXT("90"), TEXT("SOUTH"), TEXT("0:59"), Enemy,
			{{806.0, 110.0, Back}, {872.0, 44.0, Ally}, {1004.0, 110.0, Back}, {1004.0, 110.0, Enemy}}},
		{TEXT("tdm"), 1, {30, 90}, 60.0f, TEXT("90"), TEXT("SOUTH"), TEXT("30"), TEXT("NORTH"), TEXT("1:00"), QIRNHudColors::HudText,
			{{806.0, 110.0, Back}, {806.0, 110.0, Ally}, {1004.0, 110.0, Back}, {1004.0, 44.0, Enemy}}},
		// A team number beyond the two teams is the second team; a limit of 40 from the rules.
		{TEXT("dom"), 2, {10, 30}, 754.0f, TEXT("30"), TEXT("SOUTH"), TEXT("10"), TEXT("NORTH"), TEXT("12:34"), QIRNHudColors::HudText,
			{{806.0, 110.0, Back}, {833.5, 82.5, Ally}, {1004.0, 110.0, Back}, {1004.0, 27.5, Enemy}}},
		// Nothing to fill.
		{TEXT("TDM"), 0, {0, -4}, -3.0f, TEXT("0"), TEXT("NORTH"), TEXT("-4"), TEXT("SOUTH"), TEXT("0:00"), Enemy,
			{{806.0, 110.0, Back}, {1004.0, 110.0, Back}}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s team %d"), Case.Mode, Case.Team)));
		Match.Mode = Case.Mode;
		Match.MyTeam = Case.Team;
		Match.TeamScores[0] = Case.Scores[0];
		Match.TeamScores[1] = Case.Scores[1];
		Match.TimeLeft = Case.TimeLeft;
		Fixture.Paint();

		// Numbers in B30 (22.5 high) at the bar's top, names in B12 (9 high) 0.9 of a number lower.
		const double LeftWidth = 11.25 * FString(Case.Left).Len();
		const double RightWidth = 11.25 * FString(Case.Right).Len();
		ExpectText(Fixture, Case.Left, FVector2D(748.0 - LeftWidth / 2, 54.0), Ally);
		ExpectText(Fixture, Case.LeftName, FVector2D(748.0 - 22.5 / 2, 74.25), Muted());
		ExpectText(Fixture, Case.Right, FVector2D(1172.0 - RightWidth / 2, 54.0), Enemy);
		ExpectText(Fixture, Case.RightName, FVector2D(1172.0 - 22.5 / 2, 74.25), Muted());
		// The clock in B22 (8.25 a character, 16.5 high), centred in the timer box on the line y 76.
		ExpectText(Fixture, Case.Clock, FVector2D(928.0 + (64.0 - 8.25 * FString(Case.Clock).Len()) / 2, 67.75), Case.ClockColour);
		const TArray<const FSlateDrawElement*> Timer = Fixture.FindBoxes(FVector2D(64.0, 30.0));
		ASSERT_EQ(Timer.Num(), 1);
		EXPECT_EQ(Timer[0]->Position, FVector2D(928.0, 61.0));
		EXPECT_EQ(Timer[0]->Brush.DrawAs, ESlateBrushDrawType::RoundedBox);
		EXPECT_EQ(Timer[0]->Brush.OutlineSettings.CornerRadii, FVector4(3.0, 3.0, 3.0, 3.0));

		TArray<const FSlateDrawElement*> Bars;
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Box && Element.Size.Y == 6.0)
			{
				Bars.Add(&Element);
			}
		}
		ASSERT_EQ(Bars.Num(), Case.Bars.Num());
		for (int32 Index = 0; Index < Bars.Num(); ++Index)
		{
			EXPECT_EQ(Bars[Index]->Position, FVector2D(Case.Bars[Index].X, 73.0)) << Index;
			EXPECT_EQ(Bars[Index]->Size.X, Case.Bars[Index].Width) << Index;
			EXPECT_EQ(Bars[Index]->Tint, FQIRNHudPainter::AdjustAlpha(Case.Bars[Index].Colour)) << Index;
		}
	}
}

TEST(HudTopBarTest, FlagChipsShowOwnersAndCaptures)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("dom");
	Match.MyTeam = 0;
	// Within the second quarter of each half second the outlines of captured flags dim.
	Fixture.Hud->HudTime = 0.3f;
	const auto Flag = [](const TCHAR* Key, int32 Owner, int32 Capturer, float Progress)
	{
		FQIRNFlagPoint Point;
		Point.Key = Key;
		Point.Owner = Owner;
		Point.Capturer = Capturer;
		Point.Progress = Progress;
		return Point;
	};
	// A bogus progress from the room is one whole turn.
	Match.Flags = {Flag(TEXT("A"), -1, 1, 0.0f), Flag(TEXT("B"), 0, 1, 0.5f), Flag(TEXT("C"), 1, 0, 1e12f), Flag(TEXT("D"), 1, 1, 0.01f)};
	Fixture.Paint();

	// Four chips 34 wide and 8 apart centred on x 960, on the line y 123.
	const struct
	{
		const TCHAR* Key;
		double X;
		FLinearColor Outline;
		FLinearColor Text;
		int32 ArcPoints;
		FLinearColor Arc;
	} Chips[] = {{TEXT("A"), 897.0, QIRNHudColors::HudGrey, QIRNHudColors::HudText, 0, FLinearColor()},
		{TEXT("B"), 939.0, QIRNHudColors::HudAlly.CopyWithNewOpacity(0.35f), QIRNHudColors::HudAlly, 21, QIRNHudColors::HudEnemy},
		{TEXT("C"), 981.0, QIRNHudColors::HudEnemy.CopyWithNewOpacity(0.35f), QIRNHudColors::HudEnemy, 41, QIRNHudColors::HudAlly},
		{TEXT("D"), 1023.0, QIRNHudColors::HudEnemy.CopyWithNewOpacity(0.35f), QIRNHudColors::HudEnemy, 3, QIRNHudColors::HudEnemy}};
	const TArray<const FSlateDrawElement*> Rings = Fixture.FindBoxes(FVector2D(34.0, 34.0));
	ASSERT_EQ(Rings.Num(), 4);
	TArray<const FSlateDrawElement*> Arcs;
	for (const FSlateDrawElement& Element : Fixture.Drawn())
	{
		if (Element.ElementType == FSlateDrawElement::EElementType::Lines)
		{
			Arcs.Add(&Element);
		}
	}
	ASSERT_EQ(Arcs.Num(), 3);
	int32 Arc = 0;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const auto& Chip = Chips[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(Chip.Key));
		EXPECT_EQ(Rings[Index]->Position, FVector2D(Chip.X - 17.0, 106.0));
		EXPECT_EQ(Rings[Index]->Brush.OutlineSettings.CornerRadii, FVector4(17.0, 17.0, 17.0, 17.0));
		EXPECT_FLOAT_EQ(Rings[Index]->Brush.OutlineSettings.Width, 3.0f);
		EXPECT_EQ(Rings[Index]->Brush.OutlineSettings.Color.GetSpecifiedColor(), Chip.Outline);
		// The key in B20 (7.5 wide, 15 high) centred on the chip, without a shadow.
		ExpectText(Fixture, Chip.Key, FVector2D(Chip.X - 3.75, 115.5), Chip.Text);
		if (Chip.ArcPoints == 0)
		{
			continue;
		}
		const FSlateDrawElement& Line = *Arcs[Arc++];
		ASSERT_EQ(Line.Points.Num(), Chip.ArcPoints);
		EXPECT_EQ(Line.Tint, Chip.Arc);
		EXPECT_FLOAT_EQ(Line.Thickness, 3.0f);
		EXPECT_TRUE(Line.Points[0].Equals(FVector2D(Chip.X, 106.0), 1e-4));
	}
	// Half a turn ends at the bottom, a whole one back at the top.
	EXPECT_TRUE(Arcs[0]->Points.Last().Equals(FVector2D(939.0, 140.0), 1e-4));
	EXPECT_TRUE(Arcs[1]->Points.Last().Equals(FVector2D(981.0, 106.0), 1e-4));
	for (const TCHAR* Key : {TEXT("A"), TEXT("B")})
	{
		int32 Texts = 0;
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			// (The minimap at the left shows the flags too.)
			Texts += Element.Text == Key && Element.Position.X > 800.0 ? 1 : 0;
		}
		EXPECT_EQ(Texts, 1) << "no shadow under " << TCHAR_TO_UTF8(Key);
	}

	// Outside the dimmed quarter the outlines are whole.
	Fixture.Hud->HudTime = 0.2f;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindBoxes(FVector2D(34.0, 34.0))[1]->Brush.OutlineSettings.Color.GetSpecifiedColor(), QIRNHudColors::HudAlly);
}

TEST(HudTopBarTest, TheDuelAgainstTheLeader)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("dm");
	Match.TimeLeft = 75.0f;
	const auto Player = [](int32 Id, const TCHAR* Name, bool bIsMe, int32 Kills)
	{
		FQIRNRemotePlayer Row;
		Row.Id = Id;
		Row.Name = Name;
		Row.bIsMe = bIsMe;
		Row.Kills = Kills;
		return Row;
	};
	const struct
	{
		TArray<FQIRNRemotePlayer> Players;
		const TCHAR* Mine;
		const TCHAR* Place;
		const TCHAR* Leader;
		const TCHAR* LeaderName;
	} Cases[] = {
		{{Player(1, TEXT("ann"), true, 3)}, TEXT("3"), TEXT("YOU · 1ST"), TEXT("0"), TEXT("LEADER")},
		{{Player(1, TEXT("ann"), true, 4), Player(2, TEXT("nightwatchman_bo"), false, 9), Player(3, TEXT("cy"), false, 1)}, TEXT("4"),
			TEXT("YOU · 2ND"), TEXT("9"), TEXT("NIGHTWATCHMA")},
		{{Player(2, TEXT("Bo"), false, 5)}, TEXT("0"), TEXT("YOU · -"), TEXT("5"), TEXT("BO")},
	};
	// The own block is centred at 865, the timer 74 wide from 923, the leader centred at 1055.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Place));
		Match.Players.Reset();
		for (const FQIRNRemotePlayer& Row : Case.Players)
		{
			Match.Players.Add(Row.Id, Row);
		}
		Fixture.Paint();
		ExpectText(Fixture, Case.Mine, FVector2D(865.0 - 5.625 * FString(Case.Mine).Len(), 54.0), QIRNHudColors::HudAlly);
		ExpectText(Fixture, Case.Place, FVector2D(865.0 - 2.25 * FString(Case.Place).Len(), 74.25), Muted());
		ExpectText(Fixture, Case.Leader, FVector2D(1055.0 - 5.625 * FString(Case.Leader).Len(), 54.0), QIRNHudColors::HudEnemy);
		ExpectText(Fixture, Case.LeaderName, FVector2D(1055.0 - 2.25 * FString(Case.LeaderName).Len(), 74.25), Muted());
		ExpectText(Fixture, TEXT("1:15"), FVector2D(943.5, 67.75), QIRNHudColors::HudText);
		const TArray<const FSlateDrawElement*> Timer = Fixture.FindBoxes(FVector2D(74.0, 30.0));
		ASSERT_EQ(Timer.Num(), 1);
		EXPECT_EQ(Timer[0]->Position, FVector2D(923.0, 61.0));
	}
}

TEST(HudTopBarTest, ModesAgainstIntrudersShowTheObjectivePanel)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.MatchClock = 65.9f;
	Match.IntrudersLeft = 7;
	const struct
	{
		const TCHAR* Mode;
		const TCHAR* Mission;
		const TCHAR* First;
		const TCHAR* Second;
	} Cases[] = {
		{TEXT("coop"), nullptr, TEXT("MISSION"), TEXT("CO-OP MISSION \u00B7 1:05")},
		{TEXT("CoOp"), TEXT(R"({"i": 1.9, "n": 4.7, "name": "Vault run"})"), TEXT("OBJECTIVE 2 / 4"), TEXT("Vault run \u00B7 1:05")},
		{TEXT("coop"), TEXT(R"({"i": "two", "name": ""})"), TEXT("OBJECTIVE 1 / 0"), TEXT("CO-OP MISSION \u00B7 1:05")},
		{TEXT("museum"), TEXT(R"({"i": 3, "n": 4})"), TEXT("7 INTRUDERS LEFT"), TEXT("SECURE THE MUSEUM \u00B7 1:05")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.First));
		Match.Mode = Case.Mode;
		Match.Mission = Case.Mission ? Json(Case.Mission) : nullptr;
		Fixture.Paint();
		// Line 1 in B26 (9.75 a character, 19.5 high) 6 below the panel's top at 54, line 2 in B13
		// (4.875 a character, 9.75 high) under it; the panel is 36 wider than the longer line.
		const double FirstWidth = 9.75 * FString(Case.First).Len();
		const double SecondWidth = 4.875 * FString(Case.Second).Len();
		ExpectText(Fixture, Case.First, FVector2D(960.0 - FirstWidth / 2, 60.0), QIRNHudColors::HudText);
		ExpectText(Fixture, Case.Second, FVector2D(960.0 - SecondWidth / 2, 79.5), Muted());
		const double PanelWidth = FMath::Max(FirstWidth, SecondWidth) + 36.0;
		const TArray<const FSlateDrawElement*> Panel = Fixture.FindBoxes(FVector2D(PanelWidth, 19.5 + 9.75 + 12.0));
		ASSERT_EQ(Panel.Num(), 1);
		EXPECT_EQ(Panel[0]->Position, FVector2D(960.0 - PanelWidth / 2, 54.0));
		EXPECT_EQ(Panel[0]->Brush.OutlineSettings.CornerRadii, FVector4(4.0, 4.0, 4.0, 4.0));
		EXPECT_EQ(Panel[0]->Tint, FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudPanel.CopyWithNewOpacity(0.42f)));
	}
}

TEST(HudTopBarTest, TheMissionStepAtTheLeft)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("mission");
	const FLinearColor Gold = QIRNHudColors::HudGold;
	// From y 290 at x 26: the step line in B13 (9.75 high), the title in B22 (16.5), the text in
	// R15 (11.25), 6 below them the 330 x 5 bar.
	const struct
	{
		const TCHAR* Mission;
		const TCHAR* Step;
		const TCHAR* Title;
		const TCHAR* Text;
		double Filled;
	} Cases[] = {
		{TEXT(R"({"i": 0, "n": 3, "title": "Reach the vault", "text": "Open the doors", "type": "reach", "need": 4, "got": 1})"),
			TEXT("OBJECTIVE 1 OF 3"), TEXT("REACH THE VAULT"), TEXT("Open the doors (1 / 4)"), 82.5},
		{TEXT(R"({"i": 2, "n": 3, "title": "Clear \u00e9tage", "text": "Clear it", "type": "KILL", "progress": 1.7, "need": 5, "got": 2,
			"done": true})"),
			TEXT("MISSION COMPLETE"), TEXT("CLEAR \u00e9TAGE"), TEXT("Clear it"), 330.0},
		{TEXT(R"({"type": "hold", "need": 0, "got": 3, "done": 0})"), TEXT("OBJECTIVE 1 OF 0"), nullptr, nullptr, 0.0},
		{TEXT(R"({"i": 1e300, "type": "hold", "need": -5, "got": 9e99, "progress": 0.5})"), TEXT("OBJECTIVE 2147483648 OF 0"), nullptr, nullptr, 0.0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Step));
		Match.Mission = Json(Case.Mission);
		ASSERT_NE(Match.Mission, nullptr);
		Fixture.Paint();
		ExpectText(Fixture, Case.Step, FVector2D(26.0, 290.0), Gold);
		if (Case.Title)
		{
			ExpectText(Fixture, Case.Title, FVector2D(26.0, 299.75), QIRNHudColors::HudText);
			ExpectText(Fixture, Case.Text, FVector2D(26.0, 316.25), Muted());
		}
		// Empty lines take the height of "X".
		const TArray<const FSlateDrawElement*> Back = Fixture.FindBoxes(FVector2D(330.0, 5.0));
		ASSERT_EQ(Back.Num(), Case.Filled == 330.0 ? 2 : 1);
		EXPECT_EQ(Back[0]->Position, FVector2D(26.0, 333.5));
		EXPECT_EQ(Back[0]->Tint, FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudWhite.CopyWithNewOpacity(0.15f)));
		int32 Fills = 0;
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.Tint == Gold && Element.ElementType == FSlateDrawElement::EElementType::Box)
			{
				++Fills;
				EXPECT_EQ(Element.Position, FVector2D(26.0, 333.5));
				EXPECT_EQ(Element.Size, FVector2D(Case.Filled, 5.0));
			}
		}
		EXPECT_EQ(Fills, Case.Filled > 0.0 ? 1 : 0);
	}

	// Only in the mode "mission", and not while the killcam plays.
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("OBJECTIVE 2147483648 OF 0")), nullptr);
	Match.Mode = TEXT("museum");
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("OBJECTIVE 2147483648 OF 0")), nullptr);
	Match.Mode = TEXT("mission");
	Fixture.Hud->SetKillcam(true);
	Match.bKillcamPlaying = true;
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("KILLCAM")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("OBJECTIVE 2147483648 OF 0")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("SECURE THE MUSEUM \u00B7 0:00")), nullptr);
}

TEST(HudTopBarTest, PicturesInTheHudFontsMatchTheirGoldens)
{
	FHudPaintFixture Fixture(FHudPaintFixture::EContent::Project);
	ASSERT_TRUE(Fixture.IsReady());
	ASSERT_NE(Fixture.Hud->BoldFontFace, nullptr);
	UQIRNMatch& Match = *Fixture.Match;
	Match.MyTeam = 0;
	Match.TeamScores[0] = 30;
	Match.TeamScores[1] = 48;
	Match.MatchClock = 245.0f;
	Match.IntrudersLeft = 7;
	Match.Mission = Json(TEXT(R"({"i": 1, "n": 4, "title": "Reach the vault", "text": "Open the doors", "type": "reach", "need": 4, "got": 3})"));
	Match.Flags.SetNum(3);
	Match.Flags[0].Key = TEXT("A");
	Match.Flags[1].Key = TEXT("B");
	Match.Flags[1].Owner = 0;
	Match.Flags[2].Key = TEXT("C");
	Match.Flags[2].Owner = 1;
	Match.Flags[2].Capturer = 0;
	Match.Flags[2].Progress = 0.6f;
	FQIRNRemotePlayer Me;
	Me.Id = 1;
	Me.bIsMe = true;
	Me.Kills = 7;
	FQIRNRemotePlayer Leader;
	Leader.Id = 2;
	Leader.Name = TEXT("Nightwatchman Bo");
	Leader.Kills = 11;
	Match.Players = {{1, Me}, {2, Leader}};
	// Each picture is a small window over the part of the 1920 x 1080 widget that shows it.
	const struct
	{
		const TCHAR* Mode;
		float TimeLeft;
		FVector2D Corner;
		int32 Width;
		int32 Height;
		const TCHAR* Golden;
	} Pictures[] = {
		{TEXT("tdm"), 95.0f, FVector2D(680.0, 44.0), 560, 104, TEXT("Hud/Golden/TeamBar.png")},
		{TEXT("dm"), 42.0f, FVector2D(800.0, 44.0), 320, 72, TEXT("Hud/Golden/DuelBar.png")},
		{TEXT("coop"), 0.0f, FVector2D(800.0, 44.0), 320, 72, TEXT("Hud/Golden/ObjectivePanel.png")},
		{TEXT("mission"), 42.0f, FVector2D(16.0, 280.0), 360, 92, TEXT("Hud/Golden/MissionPanel.png")},
	};
	for (const auto& Picture : Pictures)
	{
		Match.Mode = Picture.Mode;
		Match.TimeLeft = Picture.TimeLeft;
		Fixture.Paint(0, FSlateLayoutTransform(-Picture.Corner));
		EXPECT_TRUE(MatchesGoldenPicture(Fixture.Elements, Picture.Width, Picture.Height, Picture.Golden));
	}
}
