// The HUD's combat feedback and centre messages against the draw list (UI scale 1, a 1920 x 1080
// widget, text measured half its size wide and its size high; the test content has no vignette
// texture and no icon atlas).

#include "HudTestSupport.h"
#include "Misc/TestClock.h"
#include "QIRNHudPainter.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// Keeps the draw order, so an index tells which line was painted first. The pointers lead into
	// the fixture's own elements, so the tests collect them afresh after every Paint.
	TArray<const FSlateDrawElement*> Lines(const FHudPaintFixture& Fixture)
	{
		TArray<const FSlateDrawElement*> Found;
		for (const FSlateDrawElement& Element : Fixture.Drawn())
		{
			if (Element.ElementType == FSlateDrawElement::EElementType::Lines)
			{
				Found.Add(&Element);
			}
		}
		return Found;
	}

	// A playing soldier holding a gun of 30 rounds.
	void Arm(FHudPaintFixture& Fixture, int32 Ammo, int32 Reserve)
	{
		FQIRNWeaponSlot Slot;
		Slot.Gun.Mag = 30;
		Slot.Ammo = Ammo;
		Slot.Reserve = Reserve;
		// One slot replaces whatever was there, so index 0 is the gun and index 1 means no gun in
		// hand; the crosshair test relies on that.
		Fixture.Soldier->Arsenal.Slots = {Slot};
		Fixture.Soldier->Arsenal.CurrentSlot = 0;
		Fixture.Match->bAlive = true;
		Fixture.Match->Mode = TEXT("plain");
	}
}

TEST(HudEffectsTest, TheVignetteFromDamageAndLowHealthAndTheStunFlash)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Match.Mode = TEXT("plain");
	// Dead at 0 health draws nothing, though the same health alive is the strongest case. Alive,
	// 35 health alone gives 0.55 and 70 gives nothing; a flash of 0.5 at full health gives 0.3.
	// Both together stop at 1.
	const struct
	{
		bool bAlive;
		float Hp;
		float Flash;
		float Alpha;
	} Cases[] = {{false, 0.0f, 0.0f, 0.0f}, {true, 35.0f, 0.0f, 0.55f}, {true, 70.0f, 0.0f, 0.0f}, {true, 100.0f, 0.5f, 0.3f}, {true, 0.0f, 1.0f, 1.0f}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "alive " << Case.bAlive << " hp " << Case.Hp << " flash " << Case.Flash);
		Match.bAlive = Case.bAlive;
		Match.Hp = Case.Hp;
		Hud.DamageFlash = Case.Flash;
		Fixture.Paint();
		// Without the texture: four red bars 90 deep along the edges.
		const TArray<const FSlateDrawElement*> Across = Fixture.FindBoxes(FVector2D(1920.0, 90.0));
		const TArray<const FSlateDrawElement*> Down = Fixture.FindBoxes(FVector2D(90.0, 1080.0));
		// An exact comparison works because the table holds a literal zero. Such a case expects no
		// bars at all rather than transparent ones, and must skip the indexing below.
		if (Case.Alpha == 0.0f)
		{
			EXPECT_TRUE(Across.IsEmpty() && Down.IsEmpty());
			continue;
		}
		ASSERT_EQ(Across.Num(), 2);
		ASSERT_EQ(Down.Num(), 2);
		// The second bar of each pair lies on the far edge: 1080 - 90 = 990 for the bottom one,
		// 1920 - 90 = 1830 for the right one.
		EXPECT_EQ(Across[1]->Position, FVector2D(0.0, 990.0));
		EXPECT_EQ(Down[1]->Position, FVector2D(1830.0, 0.0));
		// The plain bars carry 0.35 of the vignette's strength, so 0.55 at 35 health becomes
		// 0.1925.
		EXPECT_NEAR(Across[0]->Tint.A, Case.Alpha * 0.35f, 1e-5f);
		EXPECT_FLOAT_EQ(Across[0]->Tint.R, 0.6f);
	}

	// A stun of 3 s: 0.85 for its first 6 %, half after 0.6 s, nothing after 1.2 s.
	Match.Hp = 100.0f;
	// The last case left a full flash behind; it is cleared, and health is full again, so that the
	// stun is painted without a vignette.
	Hud.DamageFlash = 0.0f;
	Hud.StunDuration = 3.0f;
	// Left is the time still to run, so 2.82 of 3 s is 6 % gone and 1.8 is 40 % gone. Between
	// those the fade is a straight line: at 2.4, 20 % gone, 0.85 * (0.40 - 0.20) / (0.40 - 0.06) =
	// 0.5.
	const struct
	{
		float Left;
		float Alpha;
	} Stuns[] = {{3.0f, 0.85f}, {2.82f, 0.85f}, {2.4f, 0.5f}, {1.8f, 0.0f}};
	for (const auto& Stun : Stuns)
	{
		Hud.StunTime = Stun.Left;
		Fixture.Paint();
		const TArray<const FSlateDrawElement*> Flash = Fixture.FindBoxes(FVector2D(1920.0, 1080.0));
		// At zero strength no box covering the widget may be drawn, not even a transparent one.
		ASSERT_EQ(Flash.Num(), Stun.Alpha > 0.0f ? 1 : 0) << Stun.Left;
		if (Stun.Alpha > 0.0f)
		{
			// White grows more transparent through the alpha adjustment.
			EXPECT_NEAR(Flash[0]->Tint.A, std::pow(Stun.Alpha, 1.6f), 1e-4f) << Stun.Left;
		}
	}
}

TEST(HudEffectsTest, TheCrosshairOpensWithTheSpreadAndGivesWayToTheScope)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	AQIRNSoldier& Soldier = *Fixture.Soldier;
	Arm(Fixture, 30, 90);
	Soldier.CameraFov = 90.0f;
	// Half the vertical view at 16:9 and 90 degrees: atan(0.5625) = 0.512389 radians.
	const struct
	{
		// An angle in radians, turned into pixels as its share of the whole vertical view: 0.05 /
		// (2 * 0.512389) * 1080 is about 52.7.
		float Spread;
		// The distance from the centre to a bar's inner end, held between 4 and 80: no spread
		// still leaves 4, and a spread of 1, which would give about 1054, stops at 80.
		double Gap;
	} Cases[] = {{0.05f, 0.5 / 0.512389 * 0.05 * 1080.0}, {0.0f, 4.0}, {1.0f, 80.0}};
	for (const auto& Case : Cases)
	{
		Soldier.Arsenal.Spread = Case.Spread;
		Fixture.Paint();
		// The upper arm's bar, 2 x 11, ends the gap above the centre.
		const TArray<const FSlateDrawElement*> Bars = Fixture.FindBoxes(FVector2D(2.0, 11.0));
		ASSERT_EQ(Bars.Num(), 2) << Case.Spread;
		// A position is a box's top-left corner, so the upper bar also subtracts its own length of
		// 11, while the lower one starts right at the gap.
		EXPECT_NEAR(Bars[0]->Position.Y, 540.0 - Case.Gap - 11.0, 1e-3) << Case.Spread;
		EXPECT_NEAR(Bars[1]->Position.Y, 540.0 + Case.Gap, 1e-3) << Case.Spread;
		EXPECT_EQ(Bars[0]->Position.X, 959.0);
		// The two sideways arms are counted by boxes of 13 x 4, which is an 11 x 2 bar with one
		// unit more on every side.
		EXPECT_EQ(Fixture.FindBoxes(FVector2D(13.0, 4.0)).Num(), 2);
	}

	// Scoped: the mask's window instead (the reticle lines), and no crosshair.
	Soldier.bScoped = true;
	Fixture.Paint();
	EXPECT_TRUE(Fixture.FindBoxes(FVector2D(2.0, 11.0)).IsEmpty());
	// The window reaches 410.4 to either side of the centre, so each side panel is 549.6 wide and
	// the right one starts at 960 + 410.4 = 1370.4.
	const TArray<const FSlateDrawElement*> Sides = Fixture.FindBoxes(FVector2D(960.0 - 410.4, 1080.0));
	ASSERT_EQ(Sides.Num(), 2);
	EXPECT_TRUE(Sides[1]->Position.Equals(FVector2D(1370.4, 0.0), 1e-3));
	ASSERT_EQ(Fixture.FindBoxes(FVector2D(1.0, 1080.0)).Num(), 1);
	EXPECT_EQ(Fixture.FindBoxes(FVector2D(6.0, 6.0)).Num(), 1);
	Soldier.bScoped = false;

	// Nor while sprinting, aiming, dead, or without a gun.
	const TFunction<void(bool)> Blockers[] = {[&](bool bOn) { Soldier.bSprinting = bOn; }, [&](bool bOn) { Soldier.AdsBlend = bOn ? 0.6f : 0.0f; },
		[&](bool bOn) { Fixture.Match->bAlive = !bOn; }, [&](bool bOn) { Soldier.Arsenal.CurrentSlot = bOn ? 1 : 0; }};
	// Every blocker is undone before the next is set, so each has to hide the crosshair by itself.
	for (const auto& Block : Blockers)
	{
		Block(true);
		Fixture.Paint();
		EXPECT_TRUE(Fixture.FindBoxes(FVector2D(2.0, 11.0)).IsEmpty());
		Block(false);
	}
}

TEST(HudEffectsTest, HitMarkersAndDamageArcs)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Fixture.Match->Mode = TEXT("plain");
	// The strokes run at 45 degrees, so a distance of 12 from the centre is about 8.49 along both
	// axes.
	const double Diagonal = 1.0 / std::sqrt(2.0);
	const struct
	{
		const TCHAR* Kind;
		// Time left on the marker: 0.22 still shows the full colour, while 0.1 has faded to 0.6.
		float Time;
		FLinearColor Colour;
		double Length;
	} Markers[] = {{TEXT("assist"), 0.22f, QIRNHudColors::HudAlly, 13.0}, {TEXT("kill"), 0.1f, QIRNHudColors::HudEnemy.CopyWithNewOpacity(0.6f), 17.0},
		{TEXT("headshot"), 0.45f, QIRNHudColors::HudGold, 13.0}, {TEXT("hit"), 0.45f, QIRNHudColors::HudWhite, 13.0}};
	for (const auto& Marker : Markers)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Marker.Kind));
		Hud.HitMarkerKind = Marker.Kind;
		Hud.HitMarkerTime = Marker.Time;
		Fixture.Paint();
		const TArray<const FSlateDrawElement*> Strokes = Lines(Fixture);
		// Four arms of two strokes: a wider black one first, then the coloured one over it. Even
		// indices are therefore black and odd ones coloured; the first pair is the upper left arm.
		ASSERT_EQ(Strokes.Num(), 8);
		EXPECT_TRUE(Strokes[0]->Tint.Equals(QIRNHudColors::HudBlack.CopyWithNewOpacity(Marker.Colour.A * 0.6f), 1e-5f));
		EXPECT_FLOAT_EQ(Strokes[0]->Thickness, 4.0f);
		EXPECT_TRUE(Strokes[1]->Tint.Equals(Marker.Colour, 1e-5f));
		EXPECT_FLOAT_EQ(Strokes[1]->Thickness, 2.0f);
		EXPECT_TRUE(Strokes[1]->Points[0].Equals(FVector2D(960.0 - 12.0 * Diagonal, 540.0 - 12.0 * Diagonal), 1e-3));
		// A kill's arm is 4 longer than the others: it ends 12 + 17 = 29 from the centre, about
		// 20.5 along both axes.
		EXPECT_TRUE(Strokes[1]->Points[1].Equals(FVector2D(960.0 - (12.0 + Marker.Length) * Diagonal, 540.0 - (12.0 + Marker.Length) * Diagonal), 1e-3));
	}

	// Damage from straight ahead: an arc of 13 points centred 160 above the crosshair; turned
	// a quarter to the right, it comes from the left.
	Hud.HitMarkerTime = 0.0f;
	Hud.DamageIndicators = {FQIRNDamageIndicator{FVector(1.0, 0.0, 0.0), 0.6f}};
	Fixture.Paint();
	TArray<const FSlateDrawElement*> Arcs = Lines(Fixture);
	ASSERT_EQ(Arcs.Num(), 1);
	// An odd number of points puts index 6 exactly in the middle of the arc, which shows the
	// direction it points in.
	ASSERT_EQ(Arcs[0]->Points.Num(), 13);
	EXPECT_TRUE(Arcs[0]->Points[6].Equals(FVector2D(960.0, 380.0), 1e-3));
	EXPECT_TRUE(Arcs[0]->Tint.Equals(FLinearColor(0.9f, 0.12f, 0.08f, 0.45f), 1e-5f));
	EXPECT_FLOAT_EQ(Arcs[0]->Thickness, 5.0f);
	// The indicator keeps its world direction and just the view turns, so the arc can move only if
	// the painter works out the angle from the current view.
	Fixture.Soldier->ViewRotation = FRotator(0.0, 90.0, 0.0);
	Fixture.Paint();
	Arcs = Lines(Fixture);
	ASSERT_EQ(Arcs.Num(), 1);
	EXPECT_TRUE(Arcs[0]->Points[6].Equals(FVector2D(800.0, 540.0), 1e-3));
}

TEST(HudEffectsTest, PopupsRiseAndFade)
{
	FTestClock Clock{200.0};
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Fixture.Match->Mode = TEXT("plain");
	// Popups store the time they began, so against the clock's 200 the two are 1.6 s and 1 s old,
	// and the medal below is 0.144 s old.
	Hud.XpPopups = {FQIRNXpPopup{100, TEXT("kill"), 198.4}, FQIRNXpPopup{25, TEXT("assist"), 199.0}};
	Hud.MedalPopups = {FQIRNMedalPopup{TEXT("Double Kill"), 50, 199.856}};
	Fixture.Paint();
	// 1.6 s old: alpha 0.44 and 4.4 above its place at y 534, x 1006; the reason beside it.
	const float Old = 1.0f - (1.6f * 2.2222223f - 3.0f);
	// The age times 2.2222 is about 3.556; the 0.556 beyond 3 is what has faded, leaving 0.444.
	// The popup of 1 s reaches just 2.22 and keeps its full colour.
	ExpectText(Fixture, TEXT("+100"), FVector2D(1006.0, 534.0 - 4.4444447), QIRNHudColors::HudGold.CopyWithNewOpacity(Old));
	// The four characters of +100 at size 15 are 30 wide, then comes a space of 6. The smaller
	// reason, 12.75 high, is centred on the number's height and shown in capitals.
	ExpectText(Fixture, TEXT("KILL"), FVector2D(1006.0 + 30.0 + 6.0, 534.0 - 4.4444447 + (15.0 - 12.75) / 2), QIRNHudColors::HudWhite.CopyWithNewOpacity(Old));
	// The next one, 1 s old and at rest, 17 lower.
	ExpectText(Fixture, TEXT("+25"), FVector2D(1006.0, 551.0), QIRNHudColors::HudGold);
	// A medal 0.144 s old: half faded in.
	ExpectText(Fixture, TEXT("Double Kill"), FVector2D(960.0 - 11 * 8.25 / 2, 259.2 + 68.0), QIRNHudColors::HudWhite.CopyWithNewOpacity(0.5f));
	// The experience stands one line of the medal's name (16.5) below it, is centred by its own
	// width and shares its fade.
	ExpectText(Fixture, TEXT("+50"), FVector2D(960.0 - 3 * 5.625 / 2, 259.2 + 68.0 + 16.5), QIRNHudColors::HudGold.CopyWithNewOpacity(0.5f));
}

TEST(HudEffectsTest, TheActionPromptForStreaksAndAmmunition)
{
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatch& Match = *Fixture.Match;
	// With a magazine of 30, 9 rounds are enough and 8 bring the prompt. The reserve decides
	// between RELOAD and a plain warning, and an empty magazine changes the colour.
	const struct
	{
		int32 Ammo;
		int32 Reserve;
		// Null where there is nothing to reload from, so no key may be shown.
		const TCHAR* Key;
		const TCHAR* Text;
		FLinearColor Colour;
	} Cases[] = {{9, 10, nullptr, nullptr, FLinearColor()}, {8, 10, TEXT("R"), TEXT("RELOAD"), QIRNHudColors::HudText},
		{0, 0, nullptr, TEXT("NO AMMO"), QIRNHudColors::HudEnemy}, {3, 0, nullptr, TEXT("LOW AMMO"), QIRNHudColors::HudText},
		{0, 10, TEXT("R"), TEXT("RELOAD"), QIRNHudColors::HudEnemy}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Ammo << " and " << Case.Reserve);
		Arm(Fixture, Case.Ammo, Case.Reserve);
		Fixture.Paint();
		for (const TCHAR* Text : {TEXT("RELOAD"), TEXT("NO AMMO"), TEXT("LOW AMMO")})
		{
			// Checking all three texts also catches a second prompt beside the expected one. With
			// a null text the right side is false before the comparison is reached.
			EXPECT_EQ(Fixture.FindText(Text) != nullptr, Case.Text && FString(Text) == Case.Text) << TCHAR_TO_UTF8(Text);
		}
		EXPECT_EQ(Fixture.FindText(TEXT("R")) != nullptr, Case.Key != nullptr);
		if (Case.Text)
		{
			ASSERT_NE(Fixture.FindText(Case.Text), nullptr);
			EXPECT_EQ(Fixture.FindText(Case.Text)->Tint, Case.Colour);
		}
	}
	// The layout: the chip (24 wide) and 8 before the text (B18, 40.5 x 13.5), centred together.
	Arm(Fixture, 8, 10);
	Fixture.Paint();
	// Chip, space and text are 24 + 8 + 40.5 = 72.5 wide, so the row starts at 960 - 36.25 =
	// 923.75 and the text 32 further on. Both are centred on y 622: 610 + 12 and 615.25 + 6.75.
	ExpectText(Fixture, TEXT("RELOAD"), FVector2D(955.75, 615.25), QIRNHudColors::HudText);
	const TArray<const FSlateDrawElement*> Chip = Fixture.FindBoxes(FVector2D(24.0, 24.0));
	ASSERT_EQ(Chip.Num(), 1);
	EXPECT_EQ(Chip[0]->Position, FVector2D(923.75, 610.0));
	// A reload running: no prompt.
	Fixture.Soldier->Arsenal.ReloadTimer = 0.5f;
	// The timer stays set from here on, so the killstreak prompts below also have to appear during
	// a reload.
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("RELOAD")), nullptr);

	// A ready killstreak comes first: the last one ready, keyed by its slot.
	Match.Mode = TEXT("tdm");
	Match.Streaks = {TEXT("drone"), TEXT("sweep")};
	// The last entry wins and is matched without regard to case: DRONE is the first of the
	// player's streaks, whose key is 4.
	Match.ReadyStreaks = {TEXT("sweep"), TEXT("DRONE")};
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("Hunter Drone READY")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("4")), nullptr);
	// Now the second streak is last, and the gamepad's symbol replaces the key's number.
	Match.ReadyStreaks = {TEXT("drone"), TEXT("sweep")};
	Fixture.Soldier->bUsingGamepad = true;
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT(" Sweep READY")), nullptr);
	ASSERT_NE(Fixture.FindText(TEXT("\u25BA")), nullptr);
	// Not once the match is over.
	Match.bOver = true;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT(" Sweep READY")), nullptr);
}

TEST(HudEffectsTest, BannersAndTheOutOfBoundsCountdown)
{
	FTestClock Clock{50.0};
	FHudPaintFixture Fixture;
	ASSERT_TRUE(Fixture.IsReady());
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Fixture.Match->Mode = TEXT("plain");
	// A banner with just 0.15 s to run is already at half strength; its tag picks the colour, and
	// its text is painted in capitals.
	Hud.ShowBanner(TEXT("flag taken"), 0.15f, TEXT("enemy"));
	Hud.SetObjective(TEXT("hall b"), TEXT("Secure the vault"));
	Hud.SetOutOfBounds(5);
	Fixture.Paint();
	ExpectText(Fixture, TEXT("FLAG TAKEN"), FVector2D(918.75, 410.0), QIRNHudColors::HudEnemy.CopyWithNewOpacity(0.5f));
	ExpectText(Fixture, TEXT("HALL B"), FVector2D(960.0 - 3 * 14.25, 183.6), QIRNHudColors::HudText);
	// The second line keeps its own case and lies 28.5 lower, the height of the title above it.
	ExpectText(Fixture, TEXT("Secure the vault"), FVector2D(960.0 - 8 * 6.75, 212.1), Muted());
	ExpectText(Fixture, TEXT("RETURN TO THE COMBAT AREA"), FVector2D(960.0 - 25 * 11.25 / 2, 388.8), QIRNHudColors::HudEnemy);
	ExpectText(Fixture, TEXT("5"), FVector2D(960.0 - 20.25 / 2, 411.3), QIRNHudColors::HudEnemy);

	// The objective fades over its last 0.4 s; the countdown counts whole seconds and stops at 0.
	Hud.ObjectiveTime = 0.2f;
	// A tag other than enemy gives the normal text colour, and a full second left means no fade
	// yet.
	Hud.BannerTag = TEXT("news");
	Hud.BannerTime = 1.0f;
	// The clock moves the countdown alone; the objective's and banner's times stay as set above.
	// Of 5 s, 2.5 remain, which is rounded up to 3.
	Clock.Advance(2.5);
	Fixture.Paint();
	EXPECT_NEAR(Fixture.FindText(TEXT("HALL B"))->Tint.A, 0.5f, 1e-5f);
	EXPECT_EQ(Fixture.FindText(TEXT("FLAG TAKEN"))->Tint, QIRNHudColors::HudText);
	ASSERT_NE(Fixture.FindText(TEXT("3")), nullptr);
	// In all 5.8 s have passed, 0.8 more than the countdown had, and it still shows 0 instead of a
	// negative number.
	Clock.Advance(3.3);
	Fixture.Paint();
	ASSERT_NE(Fixture.FindText(TEXT("0")), nullptr);
	// A negative number of seconds takes the warning away, whereas a countdown that has run out
	// keeps showing it.
	Hud.SetOutOfBounds(-1);
	Hud.ObjectiveTime = 0.0f;
	Hud.BannerTime = 0.0f;
	Fixture.Paint();
	EXPECT_EQ(Fixture.FindText(TEXT("RETURN TO THE COMBAT AREA")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("HALL B")), nullptr);
	EXPECT_EQ(Fixture.FindText(TEXT("FLAG TAKEN")), nullptr);
}
