// The HUD's minimap and compass against the draw list (UI scale 1, a 1920 x 1080 widget, text
// measured half its size wide and its size high): the heading-up projection, points held to the
// square's edge or left out, lights out, and the compass's labels and ticks.

#include "HudTestSupport.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

namespace
{
	// 3.3142857 units a metre; the square's centre at (142, 140).
	constexpr double PerMetre = 232.0 / 70.0;
}

TEST(HudMinimapTest, PointsAroundThePlayerHeadingUp)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.MyTeam = 0;
	const FVector Foot = Fixture.Soldier->GetFootLocation();
	// Facing the engine's +X: ahead is up, +Y is to the right.
	Fixture.Soldier->ViewRotation = FRotator(0.0, 0.0, 0.0);
	const auto Flag = [&](const TCHAR* Key, int32 Owner, const FVector& Offset)
	{
		FQIRNFlagPoint Point;
		Point.Key = Key;
		Point.Owner = Owner;
		Point.Position = Foot + Offset;
		return Point;
	};
	Match.Flags = {Flag(TEXT("A"), 0, FVector(1000.0, 0.0, 0.0)), Flag(TEXT("B"), 1, FVector(0.0, 1000.0, 0.0)), Flag(TEXT("C"), -1, FVector(10000.0, 0.0, 0.0))};
	FQIRNRemoteEntity Near;
	Near.Position = Foot + FVector(0.0, -1000.0, 0.0);
	Near.bFriendly = true;
	FQIRNRemoteEntity Far;
	Far.Position = Foot + FVector(-10000.0, 0.0, 0.0);
	Match.Entities = {{1, Near}, {2, Far}};
	Fixture.Paint();

	// A flag 10 m ahead, one 10 m to the right, one 100 m ahead held 10 inside the edge (y 34).
	const struct
	{
		FVector2D Centre;
		FLinearColor Colour;
	} Flags[] = {{FVector2D(142.0, 140.0 - 10.0 * PerMetre), QIRNHudColors::HudAlly}, {FVector2D(142.0 + 10.0 * PerMetre, 140.0), QIRNHudColors::HudEnemy},
		{FVector2D(142.0, 34.0), QIRNHudColors::HudGrey}};
	const TArray<const FSlateDrawElement*> Rings = Fixture.FindBoxes(FVector2D(18.0, 18.0));
	ASSERT_EQ(Rings.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_TRUE(Rings[Index]->Position.Equals(Flags[Index].Centre - FVector2D(9.0, 9.0), 1e-3)) << Index;
		EXPECT_EQ(Rings[Index]->Brush.OutlineSettings.Color.GetSpecifiedColor(), Flags[Index].Colour) << Index;
		// Everything inside the square is clipped to it.
		ASSERT_EQ(Rings[Index]->Clips.Num(), 1);
		EXPECT_EQ(Rings[Index]->Clips[0].TopLeft, FVector2D(26.0, 24.0));
		EXPECT_EQ(Rings[Index]->Clips[0].BottomRight, FVector2D(258.0, 256.0));
	}
	// A friendly drone 10 m to the left is drawn; anything 100 m away and not a flag is not.
	const TArray<const FSlateDrawElement*> Drones = Fixture.FindBoxes(FVector2D(8.0, 8.0));
	ASSERT_EQ(Drones.Num(), 1);
	EXPECT_TRUE(Drones[0]->Position.Equals(FVector2D(142.0 - 10.0 * PerMetre - 4.0, 136.0), 1e-3));
	EXPECT_EQ(Drones[0]->Tint, QIRNHudColors::HudAlly);
	// Under the square: the mode's name without a map id.
	ExpectText(Fixture, TEXT("Team Deathmatch"), FVector2D(26.0, 261.0), Muted());

	// Turned to face +Y, the flag on +Y is ahead.
	Fixture.Soldier->ViewRotation = FRotator(0.0, 90.0, 0.0);
	Fixture.Paint();
	EXPECT_TRUE(Fixture.FindBoxes(FVector2D(18.0, 18.0))[1]->Position.Equals(FVector2D(133.0, 140.0 - 10.0 * PerMetre - 9.0), 1e-3));
}

TEST(HudMinimapTest, LightsOutLeavesOnlyItsScanLines)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("tdm");
	Match.Map = TEXT("vault");
	Match.Flags.SetNum(1);
	Match.LightsOutUntilMs = Match.ServerNowMs() + 60000.0;
	Fixture.Paint();
	// 58 lines 4 apart over the 232 square.
	const TArray<const FSlateDrawElement*> Lines = Fixture.FindBoxes(FVector2D(232.0, 2.0));
	ASSERT_EQ(Lines.Num(), 58);
	EXPECT_EQ(Lines[57]->Position, FVector2D(26.0, 24.0 + 57 * 4.0));
	ExpectText(Fixture, TEXT("LIGHTS OUT"), FVector2D(142.0 - 10 * 5.625 / 2, 120.0), QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("MINIMAP DOWN"), FVector2D(142.0 - 12 * 5.625 / 2, 142.0), QIRNHudColors::HudEnemy);
	EXPECT_TRUE(Fixture.FindBoxes(FVector2D(18.0, 18.0)).IsEmpty());
	ExpectText(Fixture, TEXT("The Vault"), FVector2D(26.0, 261.0), Muted());
}

TEST(HudMinimapTest, TheCompassFollowsTheHeading)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	Fixture.Match->Mode = TEXT("plain");
	// Facing the engine's -Y: north in the middle, NE 130.5 to the right, numbered ticks faint.
	Fixture.Soldier->ViewRotation = FRotator(0.0, -90.0, 0.0);
	Fixture.Paint();
	ExpectText(Fixture, TEXT("N"), FVector2D(960.0 - 6.75 / 2, 21.0), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("NE"), FVector2D(960.0 + 130.5 - 6.75, 21.0), QIRNHudColors::HudText);
	ExpectText(Fixture, TEXT("NW"), FVector2D(960.0 - 130.5 - 6.75, 21.0), QIRNHudColors::HudText);
	// Ticks fade from 260 to 166 off the middle: 60 degrees (174 off) keeps 0.9188 of its alpha.
	const struct
	{
		const TCHAR* Tick;
		float Alpha;
	} Ticks[] = {{TEXT("15"), 0.35f}, {TEXT("30"), 0.35f}, {TEXT("60"), 0.35f * 0.918803f}, {TEXT("345"), 0.35f}};
	for (const auto& Tick : Ticks)
	{
		ASSERT_NE(Fixture.FindText(Tick.Tick), nullptr) << TCHAR_TO_UTF8(Tick.Tick);
		EXPECT_NEAR(Fixture.FindText(Tick.Tick)->Tint.A, Tick.Alpha, 1e-5f) << TCHAR_TO_UTF8(Tick.Tick);
	}
	ExpectText(Fixture, TEXT("15"), FVector2D(960.0 + 43.5 - 5.625, 24.0), QIRNHudColors::HudText.CopyWithNewOpacity(0.35f));
	// 90 degrees off: beyond the fade, not drawn.
	EXPECT_EQ(Fixture.FindText(TEXT("E")), nullptr);
	const TArray<const FSlateDrawElement*> Mark = Fixture.FindBoxes(FVector2D(2.0, 8.0));
	ASSERT_EQ(Mark.Num(), 1);
	EXPECT_EQ(Mark[0]->Position, FVector2D(959.0, 40.0));

	// Facing +X is east.
	Fixture.Soldier->ViewRotation = FRotator(0.0, 0.0, 0.0);
	Fixture.Paint();
	ExpectText(Fixture, TEXT("E"), FVector2D(960.0 - 6.75 / 2, 21.0), QIRNHudColors::HudText);
	EXPECT_EQ(Fixture.FindText(TEXT("N")), nullptr);
}

TEST(HudMinimapTest, MarkersInTheWorldStayOnScreen)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	Match.Mode = TEXT("plain");
	Match.MyTeam = 0;
	// One frame, so that the player's view is the soldier's camera (the HUD's tick sets its scale).
	Fixture.Harness.Tick();
	Fixture.Hud->UiScale = 1.0f;
	FVector Eye;
	FRotator View;
	Fixture.Harness.World()->GetFirstPlayerController()->GetPlayerViewPoint(Eye, View);
	ASSERT_TRUE(Eye.Equals(Fixture.Soldier->EyeLocation, 0.01));
	const FVector Ahead = View.Vector();
	const FVector Right = FRotationMatrix(View).GetScaledAxis(EAxis::Y);
	const auto Flag = [&](const TCHAR* Key, int32 Owner, const FVector& Point)
	{
		FQIRNFlagPoint Marker;
		Marker.Key = Key;
		Marker.Owner = Owner;
		Marker.Position = Point - FVector(0.0, 0.0, 220.0);
		return Marker;
	};
	// Straight ahead 10 m; straight behind 20 m; far to the right 30 m (off the screen's side).
	Match.Flags = {Flag(TEXT("A"), 0, Eye + Ahead * 1000.0), Flag(TEXT("B"), 1, Eye - Ahead * 2000.0), Flag(TEXT("C"), -1, Eye + Ahead * 100.0 + Right * 3000.0)};
	Match.Mission = MakeShared<FJsonObject>();
	Fixture.Paint();

	const struct
	{
		const TCHAR* Key;
		FVector2D At;
		FLinearColor Colour;
		const TCHAR* Distance;
	} Markers[] = {{TEXT("A"), FVector2D(960.0, 540.0), QIRNHudColors::HudAlly, TEXT("10m")},
		// Behind: mirrored left to right and 40 px above the bottom (then held 60 px inside it).
		{TEXT("B"), FVector2D(960.0, 1020.0), QIRNHudColors::HudEnemy, TEXT("20m")},
		{TEXT("C"), FVector2D(1880.0, 540.0), QIRNHudColors::HudGrey, TEXT("30m")}};
	const TArray<const FSlateDrawElement*> Rings = Fixture.FindBoxes(FVector2D(30.0, 30.0));
	ASSERT_EQ(Rings.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const auto& Marker = Markers[Index];
		SCOPED_TRACE(TCHAR_TO_UTF8(Marker.Key));
		EXPECT_TRUE(Rings[Index]->Position.Equals(Marker.At - FVector2D(15.0, 15.0), 0.01)) << TCHAR_TO_UTF8(*Rings[Index]->Position.ToString());
		EXPECT_EQ(Rings[Index]->Brush.OutlineSettings.Color.GetSpecifiedColor(), Marker.Colour);
		const FSlateDrawElement* Distance = Fixture.FindText(Marker.Distance);
		ASSERT_NE(Distance, nullptr);
		EXPECT_NEAR(Distance->Position.Y, Marker.At.Y + 17.0, 0.01);
	}
}
