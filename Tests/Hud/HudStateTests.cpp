// The HUD's own state on the test clock: the feed and popup queues and their expiry, hit
// markers, damage indicators, the death card and respawn, banners, the UI scale and timers.

#include "Dom/JsonObject.h"
#include "GameFramework/PlayerController.h"
#include "HudTestSupport.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	// Members are built in the order declared and torn down in reverse. The clock therefore exists
	// before the world and the HUD and outlives both, and Harness must stay above Hud because
	// MakeHud needs its world and player.
	struct FStateFixture
	{
		FTestClock Clock{1000.0};
		FWorldHarness Harness{FWorldHarness::FOptions()};
		UQIRNMatchHud* Hud = MakeHud(Harness);

		// One HUD tick of Dt on a widget of the given height, the clock moved on by Dt first.
		void Tick(float Dt, double Height = 1080.0)
		{
			// Zero, negative and not-a-number steps fail this test, so the clock stays put while
			// the HUD still gets the raw Dt. The bad frame time checks rely on that.
			if (Dt > 0.0f)
			{
				Clock.Advance(Dt);
			}
			// The root geometry has no scaling of its own, so Height reaches the HUD unchanged as
			// its local height, from which UiScale follows.
			Hud->Tick(FGeometry::MakeRoot(FVector2D(1920.0, Height), FSlateLayoutTransform()), Dt);
		}
	};
}

TEST(HudStateTest, TheFeedKeepsSixLinesForTheirTime)
{
	FStateFixture Fixture;
	ASSERT_NE(Fixture.Hud, nullptr);
	for (int32 Line = 1; Line <= 6; ++Line)
	{
		Fixture.Hud->AddFeedLine(FString::Printf(TEXT("line %d"), Line), TEXT("info"));
	}
	Fixture.Hud->AddKill(TEXT("Ana"), true, TEXT("Bo"), false, TEXT("no_such_gun"), true, true, false);
	ASSERT_EQ(Fixture.Hud->Feed.Num(), 6);
	EXPECT_EQ(Fixture.Hud->Feed[0].Text, TEXT("line 2"));
	// This refers to an element inside the feed array, so it must not be used after a later add or
	// tick has changed the feed.
	const FQIRNFeedEntry& Kill = Fixture.Hud->Feed.Last();
	EXPECT_EQ(Kill.Killer, TEXT("Ana"));
	EXPECT_EQ(Kill.Victim, TEXT("Bo"));
	// A gun id that the rules don't know must still give the line something to show.
	EXPECT_FALSE(Kill.Weapon.IsEmpty());
	EXPECT_TRUE(Kill.bKillerAlly && Kill.bHeadshot && Kill.bInvolvesMe && !Kill.bVictimAlly && !Kill.bNoKiller && !Kill.bTextLine);
	EXPECT_TRUE(Fixture.Hud->Feed[0].bTextLine);
	EXPECT_EQ(Fixture.Hud->Feed[0].Tag, TEXT("info"));

	// 6.8 s old is still shown; older is gone at the next tick.
	Fixture.Clock.Advance(6.8 - 0.25);
	// Together with the 6.55 s above, this makes the entries exactly 6.8 s old, the last age still
	// kept. The next tick of 1/64 s takes them past it.
	Fixture.Tick(0.25f);
	EXPECT_EQ(Fixture.Hud->Feed.Num(), 6);
	Fixture.Tick(0.015625f);
	EXPECT_EQ(Fixture.Hud->Feed.Num(), 0);
}

TEST(HudStateTest, PopupsKeepTheNewestForTheirTime)
{
	FStateFixture Fixture;
	for (int32 Xp = 1; Xp <= 6; ++Xp)
	{
		Fixture.Hud->AddXp(Xp * 10, TEXT("kill"), FString());
	}
	// An amount of 0 with an unknown medal still makes an xp popup with its reason, but no medal
	// popup.
	Fixture.Hud->AddXp(0, TEXT("unknown medal"), TEXT("no_such_medal"));
	for (const TCHAR* Medal : {TEXT("headshot"), TEXT("firstblood"), TEXT("doublekill")})
	{
		Fixture.Hud->AddXp(5, TEXT("medal"), Medal);
	}
	// Ten calls were made: 10 to 60, then 0, then three of 5. The newest five are 60, 0, 5, 5 and
	// 5, so the 60 comes first.
	ASSERT_EQ(Fixture.Hud->XpPopups.Num(), 5);
	EXPECT_EQ(Fixture.Hud->XpPopups[0].Amount, 60);
	EXPECT_EQ(Fixture.Hud->XpPopups[1].Amount, 0);
	EXPECT_EQ(Fixture.Hud->XpPopups[1].Reason, TEXT("unknown medal"));
	ASSERT_EQ(Fixture.Hud->MedalPopups.Num(), 2);
	EXPECT_EQ(Fixture.Hud->MedalPopups[0].Name, TEXT("First Blood"));
	// The call passed 5, so the 50 belongs to the medal itself and not to the amount awarded.
	EXPECT_EQ(Fixture.Hud->MedalPopups[0].Xp, 50);
	EXPECT_EQ(Fixture.Hud->MedalPopups[1].Name, TEXT("Double Kill"));

	// Xp popups go after 1.9 s, medals after 2.5 s.
	Fixture.Tick(1.875f);
	EXPECT_EQ(Fixture.Hud->XpPopups.Num(), 5);
	Fixture.Tick(0.0625f);
	EXPECT_EQ(Fixture.Hud->XpPopups.Num(), 0);
	EXPECT_EQ(Fixture.Hud->MedalPopups.Num(), 2);
	Fixture.Tick(0.625f);
	EXPECT_EQ(Fixture.Hud->MedalPopups.Num(), 0);
}

TEST(HudStateTest, HitMarkersAndDamageIndicators)
{
	FStateFixture Fixture;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	// Headshots and kills stay for 0.45 s and other kinds for 0.22 s; the kind is matched whatever
	// its case.
	const struct
	{
		const TCHAR* Kind;
		float Time;
	} Markers[] = {{TEXT("HEADSHOT"), 0.45f}, {TEXT("kill"), 0.45f}, {TEXT("hit"), 0.22f}, {TEXT("assist"), 0.22f}};
	for (const auto& Marker : Markers)
	{
		Hud.ShowHitMarker(Marker.Kind);
		EXPECT_FLOAT_EQ(Hud.HitMarkerTime, Marker.Time) << TCHAR_TO_UTF8(Marker.Kind);
		EXPECT_EQ(Hud.HitMarkerKind, Marker.Kind);
	}

	// Directions are flattened to the ground and then normalised: (3, 4, 9) becomes (3, 4), of
	// length 5, and so (0.6, 0.8). One pointing straight up is kept with a zero direction, as is
	// an infinite one; only a vector that is nearly zero as a whole adds nothing.
	const struct
	{
		FVector Direction;
		bool bAdded;
		FVector Stored;
	} Indicators[] = {{FVector(0.6, 0.8, 0.0), true, FVector(0.6, 0.8, 0.0)}, {FVector(3.0, 4.0, 9.0), true, FVector(0.6, 0.8, 0.0)},
		{FVector(0.0, 0.0, 1.0), true, FVector(0.0, 0.0, 0.0)}, {FVector(0.0, 0.0, 0.00005), false, FVector()},
		{FVector(std::numeric_limits<double>::infinity(), 0.0, 0.0), true, FVector(0.0, 0.0, 0.0)}};
	for (const auto& Case : Indicators)
	{
		Hud.DamageIndicators.Empty();
		Hud.DamageFlash = 0.0f;
		Hud.AddDamageIndicator(10.0f, Case.Direction);
		// The flash rises by damage / 40, here 10 / 40, even when the direction adds no indicator.
		EXPECT_FLOAT_EQ(Hud.DamageFlash, 0.25f);
		ASSERT_EQ(Hud.DamageIndicators.Num(), Case.bAdded ? 1 : 0);
		if (Case.bAdded)
		{
			EXPECT_NEAR(Hud.DamageIndicators[0].Direction.X, Case.Stored.X, 1e-9);
			EXPECT_NEAR(Hud.DamageIndicators[0].Direction.Y, Case.Stored.Y, 1e-9);
			EXPECT_EQ(Hud.DamageIndicators[0].Direction.Z, 0.0);
			EXPECT_FLOAT_EQ(Hud.DamageIndicators[0].Life, 1.2f);
		}
	}
	// The last case left a flash of 0.25 and one indicator. A hit of 40 is worth 1 by itself, and
	// the result is 1, not 1.25.
	Hud.AddDamageIndicator(40.0f, FVector(1.0, 0.0, 0.0));
	EXPECT_FLOAT_EQ(Hud.DamageFlash, 1.0f);

	// The flash falls by 1.5 a second, markers and indicators run out.
	Fixture.Tick(0.5f);
	// 1 - 0.5 * 1.5 = 0.25. The next tick would take off 1.125, so the flash stops at zero. Both
	// indicators have 0.7 s left here and end within that same tick.
	EXPECT_FLOAT_EQ(Hud.DamageFlash, 0.25f);
	EXPECT_FLOAT_EQ(Hud.HitMarkerTime, 0.0f);
	EXPECT_EQ(Hud.DamageIndicators.Num(), 2);
	Fixture.Tick(0.75f);
	EXPECT_EQ(Hud.DamageIndicators.Num(), 0);
	EXPECT_FLOAT_EQ(Hud.DamageFlash, 0.0f);
}

TEST(HudStateTest, DeathCardRespawnAndBanners)
{
	FStateFixture Fixture;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Hud.ShowDeathCard(true, TEXT("Ana"), false, true, TEXT("no_such_gun"), 62.5f, TEXT("KILLED"));
	Hud.SetRespawn(2.0f, true);
	EXPECT_TRUE(Hud.bDeathCard && Hud.bDeathKillerBot && Hud.bRespawnLoadouts && !Hud.bDeathKillerAlly);
	EXPECT_EQ(Hud.DeathKiller, TEXT("Ana"));
	EXPECT_EQ(Hud.DeathCause, TEXT("KILLED"));
	EXPECT_FLOAT_EQ(Hud.DeathKillerHp, 62.5f);
	Fixture.Tick(0.5f);
	EXPECT_FLOAT_EQ(Hud.RespawnSeconds, 1.5f);
	// The countdown had 1.5 s left and stops at zero; it must not run on below, since a negative
	// value means that there is no respawn to wait for.
	Fixture.Tick(2.0f);
	EXPECT_FLOAT_EQ(Hud.RespawnSeconds, 0.0f);

	// A negative (or not-a-number) respawn hides the card and stays as it is.
	Hud.SetRespawn(-1.0f, false);
	EXPECT_FALSE(Hud.bDeathCard);
	Fixture.Tick(0.5f);
	EXPECT_FLOAT_EQ(Hud.RespawnSeconds, -1.0f);
	// The card is opened again by hand so that hiding it for not-a-number is seen on its own.
	Hud.bDeathCard = true;
	Hud.SetRespawn(std::numeric_limits<float>::quiet_NaN(), false);
	EXPECT_FALSE(Hud.bDeathCard);
	EXPECT_FLOAT_EQ(Hud.RespawnSeconds, -1.0f);

	Hud.ShowBanner(TEXT("FLAG TAKEN"), 3.0f, TEXT("enemy"));
	// A new banner replaces the current one at once, even with a shorter time; banners don't
	// queue.
	Hud.ShowBanner(TEXT("CLASS CHANGED"), 1.5f, TEXT("ally"));
	Hud.SetObjective(TEXT("HALL B"), TEXT("Secure the vault"));
	Hud.SetOutOfBounds(5);
	Hud.SetKillcam(true);
	EXPECT_EQ(Hud.BannerText, TEXT("CLASS CHANGED"));
	EXPECT_EQ(Hud.BannerTag, TEXT("ally"));
	EXPECT_FLOAT_EQ(Hud.BannerTime, 1.5f);
	EXPECT_FLOAT_EQ(Hud.ObjectiveTime, 4.0f);
	EXPECT_EQ(Hud.OutOfBoundsSeconds, 5);
	EXPECT_EQ(Hud.OutOfBoundsSince, Fixture.Clock.GetSeconds());
	EXPECT_TRUE(Hud.bKillcam);
	Fixture.Tick(2.0f);
	// The banner's 1.5 s ran out within the 2 s tick, while the objective has used 2 of its 4 s.
	EXPECT_FLOAT_EQ(Hud.BannerTime, 0.0f);
	EXPECT_FLOAT_EQ(Hud.ObjectiveTime, 2.0f);
}

TEST(HudStateTest, UiScaleAndClockFromTheTick)
{
	FStateFixture Fixture;
	// The scale is 1.15 * Height / 1080, held between 0.65 and 1.35. A height of 720 gives 0.7667,
	// 500 would give 0.53 and is raised, and 2160 would give 2.3 and is lowered.
	const struct
	{
		double Height;
		float Scale;
	} Cases[] = {{1080.0, 1.15f}, {2160.0, 1.35f}, {500.0, 0.65f}, {720.0, 0.7666667f}, {0.0, 0.65f}};
	for (const auto& Case : Cases)
	{
		Fixture.Tick(0.25f, Case.Height);
		EXPECT_NEAR(Fixture.Hud->UiScale, Case.Scale, 1e-5f) << Case.Height;
	}
	// Five ticks of 0.25 s.
	EXPECT_FLOAT_EQ(Fixture.Hud->HudTime, 1.25f);
	// A bad frame time moves nothing; without a match the health bars rest at 100.
	Fixture.Hud->StunTime = 1.0f;
	Fixture.Tick(std::numeric_limits<float>::quiet_NaN());
	Fixture.Tick(-1.0f);
	EXPECT_FLOAT_EQ(Fixture.Hud->HudTime, 1.25f);
	EXPECT_FLOAT_EQ(Fixture.Hud->StunTime, 1.0f);
	EXPECT_FLOAT_EQ(Fixture.Hud->HealthShown, 100.0f);
	EXPECT_FLOAT_EQ(Fixture.Hud->HealthTrail, 100.0f);
}

TEST(HudStateTest, HealthEasesTowardsTheMatchAndTheTrailHolds)
{
	FStateFixture Fixture;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	UQIRNMatch* Match = UQIRNMatch::Get(Fixture.Harness.World());
	ASSERT_NE(Match, nullptr);
	Hud.BindMatch(Match);
	Match->Hp = 40.0f;
	// Frames of 1/32 s: the shown value closes 0.625 of the gap, the trail 0.15625.
	const struct
	{
		float Shown;
		float Trail;
	} Drop[] = {{62.5f, 100.0f}, {48.4375f, 100.0f}, {43.1640625f, 100.0f}, {41.1865234f, 100.0f},
		// The last drop of more than 0.5; the trail waits 0.2 s from here.
		{40.4449463f, 100.0f}, {40.1668549f, 100.0f}, {40.0625687f, 100.0f}, {40.0234642f, 100.0f}, {40.0088005f, 100.0f},
		{40.0032997f, 100.0f}, {40.0012360f, 100.0f}, {40.0004654f, 90.6250763f}, {40.0001755f, 82.7149353f}};
	for (const auto& Step : Drop)
	{
		// The first frame closes 0.625 of the gap of 60, from 100 to 62.5; the second closes 0.625
		// of 22.5, to 48.4375. The trail's 0.2 s is 6.4 frames, so it holds for six more frames
		// after the fifth and moves on the twelfth, by 0.15625 of 60 to about 90.625.
		Fixture.Tick(1.0f / 32.0f);
		EXPECT_NEAR(Hud.HealthShown, Step.Shown, 1e-4f);
		EXPECT_NEAR(Hud.HealthTrail, Step.Trail, 1e-4f);
	}
	for (int32 Frame = 0; Frame < 200; ++Frame)
	{
		Fixture.Tick(1.0f / 32.0f);
	}
	EXPECT_NEAR(Hud.HealthTrail, 40.0f, 1e-3f);

	// Healing moves both bars at once; a health below zero is zero.
	Match->Hp = 60.0f;
	Fixture.Tick(1.0f / 32.0f);
	EXPECT_NEAR(Hud.HealthShown, 52.5f, 1e-3f);
	// Compared exactly: on healing the trail is set to the shown value instead of easing after it.
	EXPECT_EQ(Hud.HealthTrail, Hud.HealthShown);
	Match->Hp = -30.0f;
	for (int32 Frame = 0; Frame < 200; ++Frame)
	{
		Fixture.Tick(1.0f / 32.0f);
	}
	EXPECT_NEAR(Hud.HealthShown, 0.0f, 1e-3f);

	// Without the match the target is 100 again.
	Hud.BindMatch(nullptr);
	// From about 0, one frame closes 0.625 of the gap to 100.
	Fixture.Tick(1.0f / 32.0f);
	EXPECT_NEAR(Hud.HealthShown, 62.5f, 1e-3f);
}

TEST(HudStateTest, BindingEmptiesTheFeedAndPopupsAndClosesTheEndScreen)
{
	FStateFixture Fixture;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Hud.AddFeedLine(TEXT("ann joined"), TEXT("info"));
	Hud.AddXp(10, TEXT("kill"), TEXT("headshot"));
	Hud.AddDamageIndicator(10.0f, FVector(1.0, 0.0, 0.0));
	Hud.ShowBanner(TEXT("GO"), 2.0f, TEXT("ally"));
	// An end screen must be open here, or the check that binding closes it would prove nothing.
	Hud.ShowMatchOver(MakeShared<FJsonObject>());
	UQIRNMatch* Match = UQIRNMatch::Get(Fixture.Harness.World());
	Hud.BindMatch(Match);
	EXPECT_EQ(Hud.Match.Get(), Match);
	EXPECT_TRUE(Hud.Feed.IsEmpty() && Hud.XpPopups.IsEmpty() && Hud.MedalPopups.IsEmpty());
	EXPECT_EQ(Hud.OverData, nullptr);
	// The rest of the state is the match's to change.
	EXPECT_EQ(Hud.DamageIndicators.Num(), 1);
	EXPECT_EQ(Hud.BannerText, TEXT("GO"));
}

TEST(HudStateTest, TheEndScreenOpensAndCloses)
{
	FStateFixture Fixture;
	UQIRNMatchHud& Hud = *Fixture.Hud;
	Hud.AddToViewport(5);
	EXPECT_EQ(Hud.GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// Without data the call changes nothing, so the HUD keeps letting clicks through to the game.
	Hud.ShowMatchOver(nullptr);
	EXPECT_EQ(Hud.OverData, nullptr);
	EXPECT_EQ(Hud.GetVisibility(), ESlateVisibility::SelfHitTestInvisible);

	const TSharedPtr<FJsonObject> Over = MakeShared<FJsonObject>();
	Hud.ShowMatchOver(Over);
	EXPECT_EQ(Hud.OverData, Over);
	EXPECT_EQ(Hud.OverSince, Fixture.Clock.GetSeconds());
	// The end screen has to take the mouse itself, hence full visibility, an input mode shared by
	// game and UI, and a visible cursor.
	EXPECT_EQ(Hud.GetVisibility(), ESlateVisibility::Visible);
	const APlayerController* Player = Hud.GetOwningPlayer();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player->GetCurrentInputModeDebugString(), TEXT("GameAndUI"));
	EXPECT_TRUE(Player->ShouldShowMouseCursor());

	Hud.ResetForRestart();
	EXPECT_EQ(Hud.OverData, nullptr);
	EXPECT_EQ(Hud.GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
	// Takes the widget off the viewport before the fixture tears down the world it belongs to.
	Hud.RemoveFromParent();
}
