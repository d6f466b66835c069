// The HUD paint's frame: when it draws at all, the layers a drawn frame claims, the sections the
// killcam hides, and the end-screen button areas every frame clears.

#include "HudTestSupport.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

TEST(HudFrameTest, NothingIsDrawnWithoutAVisibleSoldier)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	const struct
	{
		const char* What;
		TFunction<void()> Set;
		TFunction<void()> Undo;
	} Cases[] = {
		{"no match", [&] { Hud.BindMatch(nullptr); }, [&] { Hud.BindMatch(Fixture.Match); }},
		{"a match without its world", [&] { Fixture.Match->World = nullptr; }, [&] { Fixture.Match->World = Fixture.Harness.World(); }},
		{"a hidden soldier", [&] { Fixture.Soldier->bHidden = true; }, [&] { Fixture.Soldier->bHidden = false; }},
	};
	Hud.PlayAgainRect = FSlateRect(10.0f, 10.0f, 50.0f, 30.0f);
	for (const auto& Case : Cases)
	{
		Case.Set();
		EXPECT_EQ(Fixture.Paint(7), 7) << Case.What;
		EXPECT_EQ(Fixture.Drawn().Num(), 0) << Case.What;
		Case.Undo();
	}
	// Without a drawn frame the button areas stay as they were.
	EXPECT_EQ(Hud.PlayAgainRect.Right, 50.0f);
}

TEST(HudFrameTest, ADrawnFrameClaimsTwelveLayersAndClearsTheButtons)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Fixture.Match->Mode = TEXT("tdm");
	Hud.PlayAgainRect = FSlateRect(10.0f, 10.0f, 50.0f, 30.0f);
	Hud.MenuRect = FSlateRect(60.0f, 10.0f, 90.0f, 30.0f);
	EXPECT_EQ(Fixture.Paint(7), 19);
	for (const FSlateRect& Area : {Hud.PlayAgainRect, Hud.MenuRect})
	{
		EXPECT_EQ(Area.Left, -1.0f);
		EXPECT_EQ(Area.Top, -1.0f);
		EXPECT_EQ(Area.Right, -1.0f);
		EXPECT_EQ(Area.Bottom, -1.0f);
	}
	ASSERT_NE(Fixture.FindText(TEXT("NORTH")), nullptr);
	for (const FSlateDrawElement& Element : Fixture.Drawn())
	{
		EXPECT_TRUE(Element.Layer == 7 || Element.Layer == 8) << Element.Layer;
	}

	// A playing killcam hides the top bar; the HUD's killcam flag alone does not.
	Hud.SetKillcam(true);
	EXPECT_EQ(Fixture.Paint(7), 19);
	EXPECT_NE(Fixture.FindText(TEXT("NORTH")), nullptr);
	Fixture.Match->bKillcamPlaying = true;
	EXPECT_EQ(Fixture.Paint(7), 19);
	EXPECT_EQ(Fixture.FindText(TEXT("NORTH")), nullptr);
}
