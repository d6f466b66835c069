// The HUD's kill feed and the player's own panels against the draw list (UI scale 1, a 1920 x
// 1080 widget, text measured half its size wide and its size high): feed lines and their fading,
// the health bar with rank and name, the killstreak slots, grenades, ammunition and weapon.

#include "HudTestSupport.h"
#include "Misc/TestClock.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	// Boxes of the height, in drawing order.
	TArray<const FSlateDrawElement*> BoxesOfHeight(const FHudPaintFixture& Fixture, double Height)
	{
		TArray<const FSlateDrawElement*> Found;
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Box && FMath::IsNearlyEqual(Element.Size.Y, Height, 1e-3))
			{
				Found.Add(&Element);
			}
		}
		return Found;
	}
}

TEST(HudPanelsTest, FeedLinesFromTheirSegmentsFadeAndMoveUp)
{
	FTestClock Clock{1000.0};
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Hud.AddKill(TEXT("ann"), true, TEXT("bo"), false, TEXT("warden"), true, true, false);
	Clock.Advance(0.25);
	Hud.AddKill(FString(), false, TEXT("cy"), true, FString(), false, false, true);
	Hud.AddFeedLine(TEXT("bo left"), TEXT("enemy"));
	Hud.AddFeedLine(TEXT("cy joined"), TEXT("info"));
	Fixture.Paint();

	// Lines 16.75 high (B17 is 12.75) and 3 apart from y 300; segments 8 apart from x 34.
	ExpectText(Fixture, TEXT("ANN"), FVector2D(34.0, 302.0), QIRNHudColors::HudAlly);
	ExpectText(Fixture, TEXT("Warden"), FVector2D(61.125, 303.125), Muted());
	// The headshot icon takes 14 between the weapon and the victim.
	ExpectText(Fixture, TEXT("BO"), FVector2D(122.625, 302.0), QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("CY"), FVector2D(34.0, 321.75), QIRNHudColors::HudAlly);
	ExpectText(Fixture, TEXT("DOWN"), FVector2D(54.75, 322.875), Muted());
	ExpectText(Fixture, TEXT("bo left"), FVector2D(34.0, 342.25), QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("cy joined"), FVector2D(34.0, 362.0), Muted());
	TArray<const FSlateDrawElement*> Lines = BoxesOfHeight(Fixture, 16.75);
	ASSERT_EQ(Lines.Num(), 4);
	EXPECT_EQ(Lines[0]->Position, FVector2D(26.0, 300.0));
	EXPECT_DOUBLE_EQ(Lines[0]->Size.X, 117.375);
	EXPECT_TRUE(Lines[0]->Tint.Equals(FLinearColor(0.95f, 0.76f, 0.31f, 0.18f), 1e-6f));
	EXPECT_EQ(Lines[1]->Position, FVector2D(26.0, 319.75));
	EXPECT_DOUBLE_EQ(Lines[1]->Size.X, 16.0 + 12.75 + 8.0 + 21.0);
	EXPECT_TRUE(Lines[1]->Tint.Equals(FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudPanel.CopyWithNewOpacity(0.35f)), 1e-6f));

	// 6.25 s old: half faded; 6.5 s: gone, and the lines under it move up.
	Clock.Advance(6.0);
	Fixture.Paint();
	ExpectText(Fixture, TEXT("ANN"), FVector2D(34.0, 302.0), QIRNHudColors::HudAlly.CopyWithNewOpacity(0.5f));
	EXPECT_NEAR(BoxesOfHeight(Fixture, 16.75)[0]->Tint.A, 0.09f, 1e-6f);
	ExpectText(Fixture, TEXT("CY"), FVector2D(34.0, 321.75), QIRNHudColors::HudAlly);
	Clock.Advance(0.25);
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("ANN")), nullptr);
	ExpectText(Fixture, TEXT("CY"), FVector2D(34.0, 302.0), QIRNHudColors::HudAlly.CopyWithNewOpacity(0.5f));
	EXPECT_EQ(BoxesOfHeight(Fixture, 16.75).Num(), 3);

	// Under the mission panel the feed starts at y 410.
	Fixture.Match->Mode = TEXT("mission");
	Fixture.Match->Mission = MakeShared<FJsonObject>();
	Fixture.Paint();
	ExpectText(Fixture, TEXT("CY"), FVector2D(34.0, 412.0), QIRNHudColors::HudAlly.CopyWithNewOpacity(0.5f));
}

TEST(HudPanelsTest, HealthBarRankAndName)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Match.Mode = TEXT("plain");
	Match.MyId = 4;
	const struct
	{
		float Hp;
		float Shown;
		float Trail;
		const TCHAR* Number;
		FLinearColor Colour;
		double ShownWidth;
		double TrailWidth;
	} Cases[] = {{34.6f, 34.6f, 80.0f, TEXT("35"), QIRNHudColors::HudEnemy, 83.04, 192.0}, {35.0f, 35.0f, 35.0f, TEXT("35"), QIRNHudColors::HudText, 84.0, 84.0},
		{-3.0f, 0.0f, 130.0f, TEXT("0"), QIRNHudColors::HudEnemy, 0.0, 240.0}};
	// The number (B26, 19.5 high) 26 above the bottom; the 7 high bar centred on it.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Hp);
		Match.Hp = Case.Hp;
		Hud.HealthShown = Case.Shown;
		Hud.HealthTrail = Case.Trail;
		Fixture.Paint();
		ExpectText(Fixture, Case.Number, FVector2D(276.0, 1034.5), QIRNHudColors::HudText);
		const TArray<const FSlateDrawElement*> Bars = BoxesOfHeight(Fixture, 7.0);
		ASSERT_EQ(Bars.Num(), Case.ShownWidth > 0.0 ? 3 : 2);
		EXPECT_EQ(Bars[0]->Position, FVector2D(26.0, 1040.75));
		EXPECT_DOUBLE_EQ(Bars[0]->Size.X, 240.0);
		EXPECT_NEAR(Bars[1]->Size.X, Case.TrailWidth, 1e-3);
		EXPECT_EQ(Bars[1]->Tint, FLinearColor(1.0f, 0.35f, 0.24f, 0.7f));
		if (Case.ShownWidth > 0.0)
		{
			EXPECT_NEAR(Bars[2]->Size.X, Case.ShownWidth, 1e-3);
			EXPECT_EQ(Bars[2]->Tint, Case.Colour);
		}
	}

	// Without an own entry: rank 1 and "GUARD"; with one, its rank (at least 1) and name.
	ExpectText(Fixture, TEXT("1"), FVector2D(43.0, 1019.25), QIRNHudColors::HudGold);
	ExpectText(Fixture, TEXT("GUARD"), FVector2D(54.625, 1019.25), Muted());
	FQIRNRemotePlayer Me;
	Me.Id = 4;
	Me.Name = TEXT("ann");
	Me.Rank = 12;
	Match.Players.Add(4, Me);
	Fixture.Paint();
	ExpectText(Fixture, TEXT("12"), FVector2D(43.0, 1019.25), QIRNHudColors::HudGold);
	ExpectText(Fixture, TEXT("ANN"), FVector2D(60.25, 1019.25), Muted());

	Hud.SetKillcam(true);
	Match.bKillcamPlaying = true;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("ANN")), nullptr);
}

TEST(HudPanelsTest, KillstreakSlotsWithPipsAndReadyGlow)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.Streaks = {TEXT("drone"), TEXT("sweep"), TEXT("nightstrike"), TEXT("drone")};
	Match.ReadyStreaks = {TEXT("SWEEP")};
	Match.ReadyCount = 3;
	Fixture.Hud->HudTime = 0.0f;
	Fixture.Paint();

	// Three slots of 46 from y 943.25, centred at x 58, 132 and 206; a fourth id has no slot.
	const TArray<const FSlateDrawElement*> Rings = Fixture.FindBoxes(FVector2D(46.0, 46.0));
	ASSERT_EQ(Rings.Num(), 3);
	const FLinearColor NotReady = QIRNHudColors::HudWhite.CopyWithNewOpacity(0.1925f);
	const struct
	{
		double X;
		FLinearColor Outline;
		float Fill;
	} Slots[] = {{35.0, NotReady, 0.2475f}, {109.0, QIRNHudColors::HudGold, 0.45f}, {183.0, NotReady, 0.2475f}};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Rings[Index]->Position, FVector2D(Slots[Index].X, 943.25)) << Index;
		EXPECT_EQ(Rings[Index]->Brush.OutlineSettings.Color.GetSpecifiedColor(), FQIRNHudPainter::AdjustAlpha(Slots[Index].Outline)) << Index;
		EXPECT_FLOAT_EQ(Rings[Index]->Brush.OutlineSettings.Width, 2.0f);
		EXPECT_EQ(Rings[Index]->Tint, FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudPanel.CopyWithNewOpacity(Slots[Index].Fill))) << Index;
	}
	// The ready slot glows at its widest (58) before it is drawn and shows its key.
	const TArray<const FSlateDrawElement*> Glow = Fixture.FindBoxes(FVector2D(58.0, 58.0));
	ASSERT_EQ(Glow.Num(), 1);
	EXPECT_EQ(Glow[0]->Position, FVector2D(103.0, 937.25));
	EXPECT_LT(Glow[0], Rings[1]);
	ExpectText(Fixture, TEXT("5"), FVector2D(137.0 + (24.0 - 4.875) / 2, 971.25 + (24.0 - 9.75) / 2), QIRNHudColors::HudWhite);

	// Labels: the last word, or the whole name with only a leading space.
	ExpectText(Fixture, TEXT("Drone"), FVector2D(58.0 - 11.25, 992.25), QIRNHudColors::HudText.CopyWithNewOpacity(0.341f));
	ExpectText(Fixture, TEXT(" Sweep"), FVector2D(132.0 - 13.5, 992.25), QIRNHudColors::HudGold);
	ExpectText(Fixture, TEXT("Strike"), FVector2D(206.0 - 13.5, 992.25), QIRNHudColors::HudText.CopyWithNewOpacity(0.341f));

	// Pips 6 x 3 at y 1004.25: five for the drone (three filled by the streak count), three
	// filled for the ready sweep, and no more than 99 however many kills the rules ask for.
	const TArray<const FSlateDrawElement*> Pips = BoxesOfHeight(Fixture, 3.0);
	ASSERT_EQ(Pips.Num(), 5 + 3 + 99);
	const FLinearColor Filled = FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudText.CopyWithNewOpacity(0.55f));
	const FLinearColor Empty = FQIRNHudPainter::AdjustAlpha(QIRNHudColors::HudWhite.CopyWithNewOpacity(0.11f));
	const struct
	{
		double X;
		FLinearColor Colour;
	} Drone[] = {{41.0, Filled}, {49.0, Filled}, {57.0, Filled}, {65.0, Empty}, {73.0, Empty}};
	for (int32 Pip = 0; Pip < 5; ++Pip)
	{
		EXPECT_EQ(Pips[Pip]->Position, FVector2D(Drone[Pip].X, 1004.25)) << Pip;
		EXPECT_TRUE(Pips[Pip]->Tint.Equals(Drone[Pip].Colour, 1e-6f)) << Pip;
	}
	for (int32 Pip = 5; Pip < 8; ++Pip)
	{
		EXPECT_EQ(Pips[Pip]->Tint, QIRNHudColors::HudText) << Pip;
	}
	EXPECT_DOUBLE_EQ(Pips[5]->Position.X, 132.0 - (2.0 + 18.0) / 2);

	// A mode without killstreaks shows no slots.
	Match.Mode = TEXT("plain");
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindBoxes(FVector2D(46.0, 46.0)).Num(), 0);
}

TEST(HudPanelsTest, GrenadesAmmunitionAndWeapon)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	FQIRNArsenal& Arsenal = Fixture.Soldier->Arsenal;
	Match.Mode = TEXT("plain");
	Match.bAlive = true;
	FQIRNWeaponSlot Slot;
	Slot.Gun.Name = TEXT("Warden Carbine");
	Slot.Gun.Mag = 8;
	Slot.Gun.Attachments = {TEXT("reddot"), TEXT("grip")};
	Slot.Ammo = 2;
	Slot.Reserve = 40;
	Arsenal.Slots = {Slot};
	Arsenal.CurrentSlot = 0;
	Arsenal.Loadout.Lethal = TEXT("frag");
	Arsenal.Loadout.Tactical = TEXT("stun");
	Arsenal.LethalCount = 7;
	Arsenal.TacticalCount = 0;
	Fixture.Paint();

	// From the right edge at 1890 on the row y 1030: the lethal count, its icon and key chip, then
	// the tactical's, dimmed at none left.
	ExpectText(Fixture, TEXT("7"), FVector2D(1884.0, 1036.0), QIRNHudColors::HudText.CopyWithNewOpacity(0.9f));
	ExpectText(Fixture, TEXT("0"), FVector2D(1810.0, 1036.0), QIRNHudColors::HudText.CopyWithNewOpacity(0.3f));
	TArray<const FSlateDrawElement*> Chips = Fixture.FindBoxes(FVector2D(24.0, 24.0));
	Chips.RemoveAll([](const FSlateDrawElement* Chip) { return Chip->Position.Y != 1030.0; });
	ASSERT_EQ(Chips.Num(), 2);
	EXPECT_EQ(Chips[0]->Position, FVector2D(1830.0, 1030.0));
	EXPECT_EQ(Chips[1]->Position, FVector2D(1756.0, 1030.0));
	ASSERT_NE(Fixture.FindText(TEXT("Q")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("E")), nullptr);

	// The magazine (B56, 42 high) in red at a quarter or less, the reserve right of it.
	ExpectText(Fixture, TEXT("/ 40"), FVector2D(1851.0, 1001.56), Muted());
	const auto Magazine = [&]() -> const FSlateDrawElement*
	{
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.Text == TEXT("2") && Element.Font.Size == 42.0f && Element.Layer == 1)
			{
				return &Element;
			}
		}
		return nullptr;
	};
	ASSERT_NE(Magazine(), nullptr);
	EXPECT_TRUE(Magazine()->Position.Equals(FVector2D(1822.0, 984.94), 1e-3));
	EXPECT_EQ(Magazine()->Tint, QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("RED DOT \u00B7 GRIP"), FVector2D(1821.75, 977.55), QIRNHudColors::HudText.CopyWithNewOpacity(0.38f));
	ExpectText(Fixture, TEXT("Warden Carbine"), FVector2D(1726.5, 975.55), Muted());

	// On a gamepad the chips name the bumpers; three rounds of eight are not low; no attachments
	// put the name at the edge.
	Fixture.Soldier->bUsingGamepad = true;
	Arsenal.Slots[0].Ammo = 3;
	Arsenal.Slots[0].Gun.Attachments.Reset();
	Arsenal.Loadout.Lethal.Reset();
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("RB")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("LB")), nullptr);
	ExpectText(Fixture, TEXT("0"), FVector2D(1884.0, 1036.0), QIRNHudColors::HudText.CopyWithNewOpacity(0.3f));
	ExpectText(Fixture, TEXT("3"), FVector2D(1822.0, 984.94), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("Warden Carbine"), FVector2D(1800.75, 975.55), Muted());

	// Nothing of it while dead or without a gun in hand.
	Match.bAlive = false;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("Warden Carbine")), nullptr);
	Match.bAlive = true;
	Arsenal.CurrentSlot = 3;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("Warden Carbine")), nullptr);
}
