// The player readouts: health with its trailing bar and the damage vignette, the down notice,
// weapon and ammunition with the pips, the crosshair's spread and fade, and the hit marker.
#include "Components/Border.h"
#include "Components/CanvasPanel.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/Image.h"
#include "Components/SizeBox.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "ListenHudFixture.h"
#include "ScriptMembers.h"

namespace
{
	// The bars' distance from the centre, from the top bar's slot.
	double BarOffset(const UQIRNHudWidget* Hud)
	{
		// The top bar is the first child of the crosshair's canvas. Its position is negative above
		// the centre, so the sign is turned to give a positive distance.
		const UCanvasPanel* Cross = Cast<UCanvasPanel>(ObjectMember<UWidget>(Hud, TEXT("CrossRoot")));
		return -Cast<UCanvasPanelSlot>(Cross->GetChildAt(0)->Slot)->GetPosition().Y;
	}

	FLinearColor VignetteColor(const UQIRNHudWidget* Hud) { return ObjectMember<UImage>(Hud, TEXT("Vignette"))->GetColorAndOpacity(); }
}

TEST_F(ListenHudTest, HealthShowsItsShareOfTheMaximum)
{
	Player()->PlayerState->SetPlayerName(TEXT("Ada"));
	// The number is a percentage of the maximum and the bar is that share of 300: 150 of 200 shows
	// 75 and a width of 225. The fill is Healthy above 60%, Accent above 30% and Bad from 30%
	// down; the number itself turns Bad only at 30%. Health outside the range is held to it, so
	// 250 of 200 shows 100 and -20 shows 0.
	const struct
	{
		double Hp;
		double MaxHp;
		const TCHAR* Shown;
		FLinearColor ShownColor;
		float BarWidth;
		FLinearColor Fill;
	} Cases[] = {
		{100.0, 100.0, TEXT("100"), HudColors::Text, 300.0f, HudColors::Healthy},
		{0.4, 100.0, TEXT("1"), HudColors::Bad, 1.2f, HudColors::Bad},
		{61.0, 100.0, TEXT("61"), HudColors::Text, 183.0f, HudColors::Healthy},
		{60.0, 100.0, TEXT("60"), HudColors::Text, 180.0f, HudColors::Accent},
		{31.0, 100.0, TEXT("31"), HudColors::Text, 93.0f, HudColors::Accent},
		{30.0, 100.0, TEXT("30"), HudColors::Bad, 90.0f, HudColors::Bad},
		{7.0, 100.0, TEXT("7"), HudColors::Bad, 21.0f, HudColors::Bad},
		{29.0, 100.0, TEXT("29"), HudColors::Bad, 87.0f, HudColors::Bad},
		{150.0, 200.0, TEXT("75"), HudColors::Text, 225.0f, HudColors::Healthy},
		{250.0, 200.0, TEXT("100"), HudColors::Text, 300.0f, HudColors::Healthy},
		// A maximum below 1 counts as 1.
		{0.5, 0.25, TEXT("50"), HudColors::Text, 150.0f, HudColors::Accent},
		{-20.0, 100.0, TEXT("0"), HudColors::Bad, 0.0f, HudColors::Bad},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Hp << " of " << Case.MaxHp);
		SetHealth(Case.Hp, Case.MaxHp);
		Frame();
		// The percentage is rounded up, so 0.4 of 100 shows 1 and a living player never reads 0.
		// The 7 needs care: in double arithmetic 7 / 100 * 100 comes out slightly above 7, and a
		// bare ceiling would show 8.
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("HpValue"))), FString(Case.Shown));
		EXPECT_EQ(ColorOf(ObjectMember<UTextBlock>(Hud(), TEXT("HpValue"))), Case.ShownColor);
		EXPECT_NEAR(ObjectMember<USizeBox>(Hud(), TEXT("HpBar"))->WidthOverride, Case.BarWidth, 1e-3f);
		EXPECT_EQ(ObjectMember<UBorder>(Hud(), TEXT("HpFill"))->GetBrushColor(), Case.Fill);
	}
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("HpName"))), TEXT("ADA"));

	// Without "Max HP" the maximum is 100.
	Player()->Possess(World()->SpawnActor<APawn>(HudContent::NoMaxShooter(), FVector(0.0, 300.0, 100.0), FRotator::ZeroRotator));
	Frame();
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("HpValue"))), TEXT("40"));
	EXPECT_NEAR(ObjectMember<USizeBox>(Hud(), TEXT("HpBar"))->WidthOverride, 120.0f, 1e-3f);
}

// Damage flashes the vignette by the share lost plus 0.35 and the flash decays at 1.6 a second;
// the trail keeps the health lost and shrinks at 0.45 of the bar a second; healing lifts it at once.
TEST_F(ListenHudTest, DamageFlashesTheVignetteAndLeavesATrail)
{
	// Each step is one frame of 0.1 s, which takes 0.16 off the flash and 13.5 off the trail; the
	// alpha shown is 0.9 times the flash. From 100 to 50 the flash is 0.5 + 0.35 - 0.16 = 0.69,
	// shown as 0.621. A second hit adds to what is left: 0.53 + 0.1 + 0.35 - 0.16 = 0.82, shown as
	// 0.738. The trail stops at the current health, so at 95 it stays at 285.
	const struct
	{
		double Hp;
		float Vignette;
		float Trail;
	} Steps[] = {
		{100.0, 0.0f, 300.0f},
		{50.0, 0.621f, 286.5f},
		{50.0, 0.477f, 273.0f},
		{40.0, 0.738f, 259.5f},
		{95.0, 0.594f, 285.0f},
		{95.0, 0.45f, 285.0f},
		// 60 lost of 100: the flash is capped at 1 before it decays.
		{35.0, 0.756f, 271.5f},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Hp);
		SetHealth(Step.Hp);
		Frame(0.1f);
		EXPECT_NEAR(VignetteColor(Hud()).A, Step.Vignette, 1e-4f);
		EXPECT_NEAR(ObjectMember<USizeBox>(Hud(), TEXT("HpTrail"))->WidthOverride, Step.Trail, 1e-3f);
	}
	EXPECT_EQ(VignetteColor(Hud()).R, 0.75f);

	// Below 0.35 of the bar the vignette pulses once the flash has gone.
	SetHealth(20.0);
	// Eight frames make one second. Even a full flash of 1 is gone after 0.625 s at 1.6 a second,
	// so only the pulse is left to measure.
	Frame(0.125f, 8);
	// The frame adds its 0.125 s to the clock before the pulse is worked out, so it is measured at
	// 2.0 here and at 0.25 below, two points with clearly different strength.
	Hud()->Clock = 1.875f;
	Frame(0.125f);
	EXPECT_NEAR(VignetteColor(Hud()).A, 0.250001f, 1e-4f);
	Hud()->Clock = 0.125f;
	Frame(0.125f);
	EXPECT_NEAR(VignetteColor(Hud()).A, 0.428280f, 1e-4f);
}

TEST_F(ListenHudTest, DownPlayersSeeTheNoticeWithoutWeaponOrCrosshair)
{
	Arm(HudContent::Rifle(), 12, 30);
	Frame();
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("WeaponPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);

	SetHealth(0.0);
	Frame(0.05f);
	// A player who is down gets a fixed alpha of 0.85 in place of the decaying flash and the
	// pulse.
	EXPECT_EQ(VignetteColor(Hud()).A, 0.85f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("WeaponPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	// The crosshair fades instead of vanishing: 16 a second over 0.05 s covers 0.8 of the way from
	// 1 to 0.
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot"))->GetRenderOpacity(), 0.2f, 1e-5f);

	// The end of the match covers the notice.
	State()->bMatchOver = true;
	Frame(0.2f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("EndPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	State()->bMatchOver = false;
	Frame(0.2f);
	// The notice has to come back when the match goes on, because the player is still down.
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);

	// A pawn without a health member counts as down; no pawn at all does not.
	Player()->Possess(World()->SpawnActor<APawn>(HudContent::BareShooter(), FVector(0.0, 300.0, 100.0), FRotator::ZeroRotator));
	Frame();
	EXPECT_EQ(VignetteColor(Hud()).A, 0.85f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
	Player()->UnPossess();
	// Two long frames let the vignette and the crosshair reach exactly 0, so the checks below need
	// no tolerance.
	Frame(0.5f, 2);
	EXPECT_EQ(VignetteColor(Hud()).A, 0.0f);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("DownPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("WeaponPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot"))->GetRenderOpacity(), 0.0f);
}

TEST_F(ListenHudTest, AmmunitionShowsRoundsWarningAndPips)
{
	const FLinearColor Spent(1.0f, 1.0f, 1.0f, 0.15f);
	const FLinearColor Loaded(1.0f, 1.0f, 1.0f, 0.9f);
	// There is one pip for each round up to 30; larger magazines are scaled, so 31 of 40 fills
	// 23.25 of 30 pips, rounded up to 24, and leaves 6 spent. Up to 16 pips are 7 wide, from 17 on
	// they are 4. The warning starts at a quarter of the magazine but at no less than one round: 7
	// of 30 is low and 8 is not, while 1 of 3 is low although it is more than a quarter.
	const struct
	{
		int32 Bullets;
		int32 Magazine;
		const TCHAR* Value;
		FLinearColor ValueColor;
		const TCHAR* Max;
		const TCHAR* Warning;
		int32 Pips;
		float PipWidth;
		int32 SpentPips;
		FLinearColor Left;
	} Cases[] = {
		{8, 30, TEXT("8"), HudColors::Text, TEXT("/ 30"), TEXT(""), 30, 4.0f, 22, Loaded},
		{7, 30, TEXT("7"), HudColors::Accent, TEXT("/ 30"), TEXT("LOW AMMO"), 30, 4.0f, 23, HudColors::Accent},
		{0, 30, TEXT("0"), HudColors::Bad, TEXT("/ 30"), TEXT("EMPTY"), 30, 4.0f, 30, Loaded},
		{16, 16, TEXT("16"), HudColors::Text, TEXT("/ 16"), TEXT(""), 16, 7.0f, 0, Loaded},
		{17, 17, TEXT("17"), HudColors::Text, TEXT("/ 17"), TEXT(""), 17, 4.0f, 0, Loaded},
		{31, 40, TEXT("31"), HudColors::Text, TEXT("/ 40"), TEXT(""), 30, 4.0f, 6, Loaded},
		{5, 12, TEXT("5"), HudColors::Text, TEXT("/ 12"), TEXT(""), 12, 7.0f, 7, Loaded},
		{3, 12, TEXT("3"), HudColors::Accent, TEXT("/ 12"), TEXT("LOW AMMO"), 12, 7.0f, 9, HudColors::Accent},
		{1, 3, TEXT("1"), HudColors::Accent, TEXT("/ 3"), TEXT("LOW AMMO"), 3, 7.0f, 2, HudColors::Accent},
		// A magazine below 1 counts as 1.
		{0, 0, TEXT("0"), HudColors::Bad, TEXT("/ 1"), TEXT("EMPTY"), 1, 7.0f, 1, Loaded},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Bullets << " of " << Case.Magazine);
		Arm(HudContent::Rifle(), Case.Bullets, Case.Magazine);
		Frame();
		EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("WeaponPanel"))->GetVisibility(), ESlateVisibility::HitTestInvisible);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("WeaponName"))), TEXT("ASSAULT RIFLE"));
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoValue"))), Case.Value);
		EXPECT_EQ(ColorOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoValue"))), Case.ValueColor);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoMax"))), Case.Max);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoWarn"))), Case.Warning);
		// This has to hold before the loop, which fetches children by index up to the expected
		// count.
		ASSERT_EQ(ObjectMember<UHorizontalBox>(Hud(), TEXT("Pips"))->GetChildrenCount(), Case.Pips);
		for (int32 Index = 0; Index < Case.Pips; ++Index)
		{
			const USizeBox* Pip = Cast<USizeBox>(ObjectMember<UHorizontalBox>(Hud(), TEXT("Pips"))->GetChildAt(Index));
			ASSERT_NE(Pip, nullptr);
			EXPECT_EQ(Pip->WidthOverride, Case.PipWidth);
			EXPECT_EQ(Pip->HeightOverride, 10.0f);
			EXPECT_EQ(Cast<UHorizontalBoxSlot>(Pip->Slot)->GetPadding(), FMargin(1.5f, 6.0f, 1.5f, 0.0f));
			// Spent pips come first in the row, so the magazine empties from the left. Where the
			// rounds are 0 each pip is spent and the Left colour of the case isn't used.
			EXPECT_EQ(Cast<UBorder>(Pip->GetContent())->GetBrushColor(), Index < Case.SpentPips ? Spent : Case.Left) << "pip " << Index;
		}
	}

	// The pips are built again only for another magazine size.
	Arm(HudContent::Rifle(), 20, 30);
	Frame();
	const UWidget* FirstPip = ObjectMember<UHorizontalBox>(Hud(), TEXT("Pips"))->GetChildAt(0);
	// Only the number of rounds changes here, so the pips may change colour but must remain the
	// same widgets.
	Arm(HudContent::Rifle(), 2, 30);
	Frame();
	EXPECT_EQ(ObjectMember<UHorizontalBox>(Hud(), TEXT("Pips"))->GetChildAt(0), FirstPip);
	Arm(HudContent::Rifle(), 2, 12);
	Frame();
	EXPECT_NE(ObjectMember<UHorizontalBox>(Hud(), TEXT("Pips"))->GetChildAt(0), FirstPip);

	// The warning pulses between 0.55 and 1 with the clock.
	Hud()->Clock = -0.1f;
	Frame(0.1f);
	EXPECT_NEAR(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoWarn"))->GetRenderOpacity(), 0.775f, 1e-5f);
}

TEST_F(ListenHudTest, WeaponNameComesFromItsClassAndMissingMembersHaveDefaults)
{
	static UClass* const Pistol = HudContent::Weapon(TEXT("BP_HudWeapon_Pistol"));
	static UClass* const Both = HudContent::Weapon(TEXT("BP_HudRiflePistol"));
	static UClass* const Grenades = HudContent::Weapon(TEXT("BP_HudGrenades"));
	static UClass* const Launcher = HudContent::Weapon(TEXT("BP_HudLAUNCHER"));
	static UClass* const Shotgun = HudContent::Weapon(TEXT("BP_HudShotgun"));
	// The two flags choose whether the class has a rounds member and a magazine member, in that
	// order; here the magazine is left out, in the next line the rounds are.
	static UClass* const NoMagazine = HudContent::Weapon(TEXT("BP_HudNoMag"), true, false);
	static UClass* const NoRounds = HudContent::Weapon(TEXT("BP_HudNoRounds"), false, true);
	// The name comes from a word inside the class name, in any case, as BP_HudLAUNCHER shows.
	// Pistol is preferred to Rifle when both occur, and a class with no known word, such as the
	// shotgun, is plain WEAPON.
	const struct
	{
		UClass* Class;
		int32 Bullets;
		const TCHAR* Name;
		const TCHAR* Value;
		const TCHAR* Max;
	} Cases[] = {
		{Pistol, 12, TEXT("PISTOL"), TEXT("12"), TEXT("/ 30")},
		{Both, 12, TEXT("PISTOL"), TEXT("12"), TEXT("/ 30")},
		{Grenades, 12, TEXT("GRENADE LAUNCHER"), TEXT("12"), TEXT("/ 30")},
		{Launcher, 12, TEXT("GRENADE LAUNCHER"), TEXT("12"), TEXT("/ 30")},
		{Shotgun, 12, TEXT("WEAPON"), TEXT("12"), TEXT("/ 30")},
		// Without a magazine size it is the rounds' count, at least 1; without rounds they are 0.
		{NoMagazine, 6, TEXT("WEAPON"), TEXT("6"), TEXT("/ 6")},
		{NoMagazine, 0, TEXT("WEAPON"), TEXT("0"), TEXT("/ 1")},
		{NoRounds, 6, TEXT("WEAPON"), TEXT("0"), TEXT("/ 30")},
	};
	for (const auto& Case : Cases)
	{
		ASSERT_NE(Case.Class, nullptr);
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		Arm(Case.Class, Case.Bullets, 30);
		Frame();
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("WeaponName"))), Case.Name);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoValue"))), Case.Value);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoMax"))), Case.Max);
	}

	// An empty weapon slot hides the panel and leaves its texts as they were.
	SetMember<TObjectPtr<UObject>>(Pawn(), TEXT("Current Weapon"), TObjectPtr<UObject>());
	Frame();
	EXPECT_EQ(ObjectMember<UWidget>(Hud(), TEXT("WeaponPanel"))->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Hud(), TEXT("AmmoMax"))), TEXT("/ 30"));
}

TEST_F(ListenHudTest, CrosshairOpensWithSpeedAndInTheAir)
{
	ACharacter* Character = Cast<ACharacter>(Pawn());
	ASSERT_NE(Character, nullptr);
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	// With its tick on, the component would move the character and change the velocity and mode
	// that the cases set.
	Movement->SetComponentTickEnabled(false);
	// The offset is 15.5 at rest, up to 14 more for speed and 10 more in the air. Only horizontal
	// speed counts, and 560 is the most that does: (336, 448) has length 560 and gives 29.5, the
	// same as 1200. A speed of 200 adds 14 * 200 / 560 = 5. Falling at 560 gives 15.5 + 14 + 10 =
	// 39.5.
	const struct
	{
		FVector Velocity;
		EMovementMode Mode;
		double Offset;
	} Cases[] = {
		{FVector::ZeroVector, MOVE_Walking, 15.5},
		{FVector(336.0, 448.0, -300.0), MOVE_Walking, 29.5},
		{FVector(0.0, 1200.0, 0.0), MOVE_Walking, 29.5},
		{FVector(200.0, 0.0, 0.0), MOVE_Walking, 20.5},
		{FVector(0.0, 0.0, -500.0), MOVE_Falling, 25.5},
		{FVector(560.0, 0.0, 0.0), MOVE_Falling, 39.5},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Velocity.X << " " << Case.Velocity.Y << " " << Case.Velocity.Z << " mode " << int32(Case.Mode));
		Movement->Velocity = Case.Velocity;
		Movement->MovementMode = Case.Mode;
		// At 0.1 s a frame the spread reaches its target at once.
		Frame(0.1f);
		const UCanvasPanel* Cross = Cast<UCanvasPanel>(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot")));
		// The children are the top, bottom, left and right bars and then the centre piece, which
		// stays put whatever the spread.
		const FVector2D Want[] = {{0.0, -Case.Offset}, {0.0, Case.Offset}, {-Case.Offset, 0.0}, {Case.Offset, 0.0}, {0.0, 0.0}};
		for (int32 Index = 0; Index < 5; ++Index)
		{
			const FVector2D Got = Cast<UCanvasPanelSlot>(Cross->GetChildAt(Index)->Slot)->GetPosition();
			EXPECT_NEAR(Got.X, Want[Index].X, 1e-4) << "piece " << Index;
			EXPECT_NEAR(Got.Y, Want[Index].Y, 1e-4) << "piece " << Index;
		}
	}
	// At 0.05 s a frame it goes half way.
	Movement->Velocity = FVector::ZeroVector;
	Movement->MovementMode = MOVE_Walking;
	Frame(0.05f);
	// The last case left the bars at 39.5 and the target is now 15.5, so half of the 24 between
	// them leaves 27.5.
	EXPECT_NEAR(BarOffset(Hud()), 27.5, 1e-4);

	// Aiming fades it out at 16 a second, and it comes back.
	SetMember<bool>(Pawn(), TEXT("bAiming"), true);
	Frame(0.05f);
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot"))->GetRenderOpacity(), 0.2f, 1e-5f);
	SetMember<bool>(Pawn(), TEXT("bAiming"), false);
	Frame(0.05f);
	// The way back uses the same rate: 0.8 of the missing 0.8 is added to 0.2, giving 0.84.
	EXPECT_NEAR(ObjectMember<UWidget>(Hud(), TEXT("CrossRoot"))->GetRenderOpacity(), 0.84f, 1e-5f);
}

// A hit: white, popping from 1.45 to 1 within 0.09 s, full for 0.12 s and gone 0.2 s later; a
// kill: red, from 2.1025 to 1.45, full for 0.3 s and gone 0.35 s later.
TEST_F(ListenHudTest, HitMarkerPopsAndFadesByTheKindOfHit)
{
	// A frame before any hit shows that the marker starts out invisible.
	Frame(0.05f);
	EXPECT_EQ(ObjectMember<UImage>(Hud(), TEXT("HitMarker"))->GetRenderOpacity(), 0.0f);
	const struct
	{
		bool bKill;
		FLinearColor Color;
		// One pair for each frame of 0.05 s. After the first frame a hit has done 5/9 of its pop,
		// so the scale is 1.45 - 0.45 * 5/9 = 1.2; a kill is 1.45 times that, 1.74. At 0.15 s a
		// hit is 0.03 s into its fade of 0.2 s, which leaves 0.85. At 0.35 s a kill is 0.05 s into
		// its 0.35 s, which leaves 0.857.
		TArray<TPair<float, double>> OpacityAndScale;
	} Cases[] = {
		{false, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), {{1.0f, 1.2}, {1.0f, 1.0}, {0.85f, 1.0}, {0.6f, 1.0}, {0.35f, 1.0}, {0.1f, 1.0}, {0.0f, 1.0}}},
		{true, FLinearColor(1.0f, 0.12f, 0.08f, 1.0f),
			{{1.0f, 1.74}, {1.0f, 1.45}, {1.0f, 1.45}, {1.0f, 1.45}, {1.0f, 1.45}, {1.0f, 1.45}, {0.857143f, 1.45}, {0.714286f, 1.45}, {0.571429f, 1.45},
				{0.428571f, 1.45}, {0.285714f, 1.45}, {0.142857f, 1.45}, {0.0f, 1.45}}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.bKill ? "kill" : "hit");
		// The hit's list runs until its opacity is 0, so the kill starts on a marker that has
		// already faded.
		Me()->ClientHitMarker(Case.bKill);
		float Age = 0.0f;
		for (const TPair<float, double>& Want : Case.OpacityAndScale)
		{
			Frame(0.05f);
			Age += 0.05f;
			// The tolerance takes up the rounding that builds up as the frame times are added
			// together.
			EXPECT_NEAR(ObjectMember<UImage>(Hud(), TEXT("HitMarker"))->GetRenderOpacity(), Want.Key, 1e-3f) << "at " << Age << " s";
			EXPECT_NEAR(ObjectMember<UImage>(Hud(), TEXT("HitMarker"))->GetRenderTransform().Scale.X, Want.Value, 1e-3) << "at " << Age << " s";
			EXPECT_EQ(ObjectMember<UImage>(Hud(), TEXT("HitMarker"))->GetColorAndOpacity(), Case.Color);
		}
	}
}
