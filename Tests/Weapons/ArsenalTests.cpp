// The weapon set: equipping a class, switching, reloading, pickups and the frame update.

#include "ArsenalTestSupport.h"

namespace
{
// Drives the weapon set through loadouts, trigger input and fixed-length frames, then compares
// ammo, timers, sounds and shots with exact expected values. A test usually applies a class with
// ApplyLoadout, runs frames through the fixture's Run or calls Tick directly, and reads the public
// state of Arsenal. Frames last 1/32 s, so a time of 0.25 s is 8 frames, and a timer that ends
// between two frames counts as over in the later one. The fixture's Fired list and sound counts
// grow through a whole test, so table-driven cases reset Fired or expect running totals.
enum class EAct
{
	None,
	Reload,
};

// Frames of the update with the trigger as given, then the state after them.
struct FStep
{
	const char* Note;
	// Carried out before the step's first frame, so a reload asked for here is already counting
	// down during Frames.
	EAct Act;
	int32 Frames;
	// Held and pressed are separate inputs: an automatic gun keeps shooting while held, whereas a
	// pump gun needs a new press for each shot.
	bool bHeld;
	bool bPressed;
	// Total since the test began, not the shots of this step alone; DryFires counts the same way.
	int32 Shots;
	int32 Ammo;
	int32 Reserve;
	bool bReloading;
	int32 DryFires;
};

class WeaponSet : public FArsenalTest
{
protected:
	// Runs each step and checks the state after it.
	template <size_t N>
	void RunSteps(const FStep (&Steps)[N])
	{
		// Steps build on each other: nothing is reset between them, so changing the frame count of
		// one step shifts the expected values of those after it.
		for (const FStep& Step : Steps)
		{
			if (Step.Act == EAct::Reload)
			{
				Arsenal.TryReload();
			}
			Run(Step.Frames, Step.bHeld, Step.bPressed);
			EXPECT_EQ(Fired.Num(), Step.Shots) << Step.Note;
			EXPECT_EQ(Slot().Ammo, Step.Ammo) << Step.Note;
			EXPECT_EQ(Slot().Reserve, Step.Reserve) << Step.Note;
			// Only whether a reload is running is compared; its exact length is pinned by pairs of
			// steps that stop one frame before the end and then on it.
			EXPECT_EQ(Arsenal.ReloadTimer > 0.0f, Step.bReloading) << Step.Note;
			EXPECT_EQ(Started(TEXT("SFX_DryFire")), Step.DryFires) << Step.Note;
		}
	}
};

struct FLoadoutCase
{
	const TCHAR* Primary;
	const TCHAR* Secondary;
	const TCHAR* Lethal;
	const TCHAR* Tactical;
	// The ids expected in slot order; the first must also be the gun in hand and the model shown.
	TArray<FString> Slots;
	int32 Lethals;
	int32 Tacticals;
};
}

TEST_F(WeaponSet, ApplyLoadoutGivesTheClassGunsAndGrenadeCounts)
{
	// A class left without any known gun falls back to the sidearm, but one valid gun in either
	// place is enough to prevent that, as the magnum alone shows. An empty grenade id gives a
	// count of 0, while an unknown id still gives the default count.
	const FLoadoutCase Cases[] = {
		{TEXT("rifle"), TEXT("sidearm"), TEXT("frag"), TEXT("stun"), {TEXT("rifle"), TEXT("sidearm")}, 2, 1},
		{TEXT("nogun"), TEXT(""), TEXT(""), TEXT(""), {TEXT("sidearm")}, 0, 0},
		// The presence test does not consult "legacyGun".
		{TEXT("oldrifle"), TEXT(""), TEXT(""), TEXT(""), {TEXT("sidearm")}, 0, 0},
		// Entries without "count": one lethal, two tacticals; no entry at all counts the same.
		{TEXT(""), TEXT("magnum"), TEXT("sticky"), TEXT("smoke"), {TEXT("magnum")}, 1, 2},
		{TEXT("marksman"), TEXT("nogun"), TEXT("unknown"), TEXT("unknown"), {TEXT("marksman")}, 1, 2},
	};
	for (const FLoadoutCase& Case : Cases)
	{
		FQIRNLoadout Loadout = MakeLoadout(Case.Primary, Case.Secondary);
		Loadout.Lethal = Case.Lethal;
		Loadout.Tactical = Case.Tactical;
		TArray<FString> Changed;
		Arsenal.WeaponChanged = [&Changed](const FString& Id) { Changed.Add(Id); };
		// Leftovers from an earlier life: applying the class must return to slot 0 and cancel the
		// pending reload, which reads as -1.
		Arsenal.CurrentSlot = 1;
		Arsenal.AutoReloadTimer = 0.1f;
		Arsenal.ApplyLoadout(Loadout, false);

		TArray<FString> Ids;
		for (const FQIRNWeaponSlot& Carried : Arsenal.Slots)
		{
			Ids.Add(Carried.Id);
		}
		EXPECT_EQ(Ids, Case.Slots) << Utf8(Case.Primary);
		EXPECT_EQ(Arsenal.LethalCount, Case.Lethals) << Utf8(Case.Primary);
		EXPECT_EQ(Arsenal.TacticalCount, Case.Tacticals) << Utf8(Case.Primary);
		EXPECT_EQ(Arsenal.CurrentSlot, 0);
		EXPECT_EQ(Arsenal.AutoReloadTimer, -1.0f);
		// Exactly one notification is expected per class, naming the first gun, even when that gun
		// is the fallback.
		EXPECT_EQ(Changed, TArray<FString>{Case.Slots[0]});
		EXPECT_EQ(Soldier->Models.Last(), Case.Slots[0]);
	}
	// Relies on the last case of the table, which leaves the marksman in slot 0 with a full
	// magazine and reserve.
	const FQIRNWeaponSlot& Marksman = Arsenal.Slots[0];
	EXPECT_EQ(Marksman.Ammo, 5);
	EXPECT_EQ(Marksman.Reserve, 10);
	EXPECT_EQ(Marksman.Gun.Class, TEXT("sniper"));
}

namespace
{
struct FSwapCase
{
	const char* Name;
	const TCHAR* Primary;
	const TCHAR* Secondary;
	TArray<FString> Perks;
	// Passed as the second argument of ApplyLoadout: true gives the 0.2 s delay before the first
	// shot, false lets the gun shoot at once.
	bool bSwapLock;
	// The slot passed to SelectSlot after the class is applied; -1 is no valid slot and leaves the
	// gun in hand alone.
	int32 Select;
	// The frame, counted from 1, at which held fire first shoots the auto rifle.
	int32 FirstShot;
};
}

TEST_F(WeaponSet, SwapTimesDecideWhenTheGunFirst)
{
	// The expected frame is the swap time divided by 1/32 s, rounded up: 0.2 s is 6.4 frames, so
	// frame 7; 0.38 s is 12.16, so frame 13; 0.25 s is exactly 8, so frame 8.
	const FSwapCase Cases[] = {
		{"respawn", TEXT("rifle"), TEXT("magnum"), {}, false, -1, 1},
		{"class changed in place: 0.2 s", TEXT("rifle"), TEXT("magnum"), {}, true, -1, 7},
		{"swap: 0.38 s", TEXT("magnum"), TEXT("rifle"), {}, false, 1, 13},
		{"swap with quickhands: 0.25 s", TEXT("magnum"), TEXT("rifle"), {TEXT("quickhands")}, false, 1, 8},
		{"the only gun re-selected restarts the swap", TEXT("rifle"), TEXT(""), {}, false, 0, 13},
		{"the gun in hand re-selected with two guns idle", TEXT("rifle"), TEXT("magnum"), {}, false, 0, 1},
	};
	for (const FSwapCase& Case : Cases)
	{
		Arsenal.ApplyLoadout(MakeLoadout(Case.Primary, Case.Secondary, Case.Perks), Case.bSwapLock);
		Arsenal.SelectSlot(Case.Select);
		Fired.Reset();
		int32 FrameOfShot = 0;
		// Stops at the first shot, so Fired holds one entry. If nothing fires within 20 frames,
		// FrameOfShot stays 0 and the comparison fails.
		for (int32 Index = 1; Index <= 20 && FrameOfShot == 0; ++Index)
		{
			Run(1, true);
			if (!Fired.IsEmpty())
			{
				FrameOfShot = Index;
			}
		}
		EXPECT_EQ(FrameOfShot, Case.FirstShot) << Case.Name;
		EXPECT_EQ(Fired, TArray<FString>{TEXT("rifle")}) << Case.Name;
	}
}

namespace
{
}

TEST_F(WeaponSet, AutoGunFramesFromFullMagazineToDryFire)
{
	// The rifle: 3 rounds, 4 in reserve, a shot every 4 frames, reloads of 32 frames with rounds
	// left and 48 from empty.
	const FStep Steps[] = {
		{"held fire shoots every 4 frames", EAct::None, 9, true, false, 3, 0, 4, false, 0},
		{"the reload waits 0.25 s after the last round", EAct::None, 7, false, false, 3, 0, 4, false, 0},
		{"and then starts", EAct::None, 1, false, false, 3, 0, 4, true, 0},
		{"an empty reload is 1.5 s", EAct::None, 47, false, false, 3, 0, 4, true, 0},
		{"and fills the magazine", EAct::None, 1, false, false, 3, 3, 1, false, 0},
		{"a press shoots once", EAct::None, 4, false, true, 4, 2, 1, false, 0},
		{"a partial reload of 1 s", EAct::Reload, 31, false, false, 4, 2, 1, true, 0},
		{"takes what the reserve holds", EAct::None, 1, false, false, 4, 3, 0, false, 0},
		{"the magazine emptied", EAct::None, 9, true, false, 7, 0, 0, false, 0},
		{"without reserve no reload follows", EAct::None, 16, false, false, 7, 0, 0, false, 0},
		{"a press clicks once", EAct::None, 10, true, true, 7, 0, 0, false, 1},
		{"and a second press again", EAct::None, 1, false, true, 7, 0, 0, false, 2},
	};
	Arsenal.ApplyLoadout(MakeLoadout(TEXT("rifle"), TEXT("sidearm")), false);
	RunSteps(Steps);
	EXPECT_EQ(Started(TEXT("SFX_Reload")), 2);
}

TEST_F(WeaponSet, PumpGunFramesShellByShell)
{
	// The pump gun: 8 shells, 10 in reserve, a shot every 2 frames, 16 frames a shell and 8 more
	// for the first shell into an empty gun.
	const FStep Steps[] = {
		{"held fire shoots once", EAct::None, 12, true, true, 1, 7, 10, false, 0},
		{"a press shoots again", EAct::None, 1, false, true, 2, 6, 10, false, 0},
		{"a shell reload", EAct::Reload, 15, false, false, 2, 6, 10, true, 0},
		{"loads one shell", EAct::None, 1, false, false, 2, 7, 9, true, 0},
		{"a press mid-reload shoots and stops it", EAct::None, 2, false, true, 3, 6, 9, false, 0},
	};
	Arsenal.ApplyLoadout(MakeLoadout(TEXT("pumpgun"), TEXT("")), false);
	RunSteps(Steps);
	EXPECT_EQ(Started(TEXT("SFX_Pump")), 3);
	EXPECT_EQ(Started(TEXT("SFX_Shell")), 1);
	// The shot fell on the first of the step's two frames and the second has already counted down,
	// so one frame is added back to get the starting value.
	EXPECT_FLOAT_EQ(Arsenal.CycleTimer + Frame, 0.85f * 0.0625f) << "the cycle after a pump shot";
	EXPECT_FLOAT_EQ(Soldier->Poses.CycleDuration, 0.85f * 0.0625f);

	// From empty with 2 in reserve: the first shell takes 24 frames, the second 16, then the pump pose.
	Arsenal.Slots[0].Ammo = 0;
	Arsenal.Slots[0].Reserve = 2;
	// Lets the rest of the last shot's cycle run out before the reload is timed.
	Run(2);
	Arsenal.TryReload();
	Run(23);
	EXPECT_EQ(Slot().Ammo, 0);
	Run(1);
	EXPECT_EQ(Slot().Ammo, 1);
	Run(16);
	EXPECT_EQ(Slot().Ammo, 2);
	EXPECT_EQ(Slot().Reserve, 0);
	EXPECT_FALSE(Arsenal.ReloadTimer > 0.0f);
	EXPECT_EQ(Soldier->Poses.CycleTime, 0.45f);
}

TEST_F(WeaponSet, TriggerPressIsKeptForAShortWhileBeforeTheGunIsReady)
{
	// The bolt gun is ready 32 frames after a shot; its cycle ends before that.
	const struct
	{
		int32 PressFrame;
		// The shot on frame 1 makes the gun ready on frame 33. A press on frame 29 is 4 frames
		// early and still counts; one on frame 27 is 6 frames early and has lapsed.
		int32 Shots;
	} Cases[] = {{29, 2}, {27, 1}};
	for (const auto& Case : Cases)
	{
		Arsenal.ApplyLoadout(MakeLoadout(TEXT("marksman"), TEXT("")), false);
		Fired.Reset();
		Run(1, true, true);
		ASSERT_EQ(Fired.Num(), 1);
		// Frames 2 up to the one before the press, with the trigger held, which must not fire the
		// bolt gun again. The next call starts on PressFrame and ends on frame 39, past the ready
		// frame.
		Run(Case.PressFrame - 2, true);
		Run(40 - Case.PressFrame, false, true);
		EXPECT_EQ(Fired.Num(), Case.Shots) << "pressed at frame " << Case.PressFrame;
	}
}

TEST_F(WeaponSet, SpreadFollowsStanceAimAndBloom)
{
	const struct
	{
		const TCHAR* Gun;
		float Aim;
		bool bMoving;
		bool bCrouched;
		bool bAirborne;
		int32 Shots;
		float Spread;
	} Cases[] = {
		{TEXT("rifle"), 1.0f, false, false, false, 0, 0.003f},
		{TEXT("rifle"), 0.0f, false, false, false, 0, 0.04f},
		{TEXT("rifle"), 0.5f, false, false, false, 0, 0.0215f},
		{TEXT("rifle"), 0.0f, true, false, false, 0, 0.06f},
		{TEXT("rifle"), 1.0f, true, false, false, 0, 0.0045f},
		{TEXT("rifle"), 0.0f, false, true, true, 0, 0.0704f},
		{TEXT("marksman"), 1.0f, true, false, false, 0, 0.09f},
		{TEXT("rifle"), 0.0f, false, false, false, 5, 0.052f},
		{TEXT("rifle"), 1.0f, false, false, false, 13, 0.033f},
	};
	for (const auto& Case : Cases)
	{
		Arsenal.ApplyLoadout(MakeLoadout(Case.Gun, TEXT("")), false);
		// Set by hand so that a single frame sees a recent burst without any shot being fired.
		Arsenal.ConsecutiveShots = Case.Shots;
		Arsenal.RecentFireTimer = 1.0f;
		Arsenal.Tick(Frame, false, false, Case.Aim, Case.bMoving, false, Case.bCrouched, Case.bAirborne);
		EXPECT_NEAR(Arsenal.Spread, Case.Spread, 1e-6f) << Utf8(Case.Gun) << " aim " << Case.Aim << " shots " << Case.Shots;
	}
}

TEST_F(WeaponSet, SprintingHoldsTheGunBack)
{
	Arsenal.ApplyLoadout(MakeLoadout(TEXT("rifle"), TEXT("")), false);
	Arsenal.Tick(Frame, true, true, 0.0f, true, true, false, false);
	EXPECT_TRUE(Fired.IsEmpty());
	// Still the full value after a sprinting frame, so the countdown begins only with the first
	// frame without sprint.
	EXPECT_EQ(Arsenal.SprintOutTimer, 0.25f);
	// 0.25 s after the sprint ends the held trigger fires.
	Run(7, true);
	EXPECT_TRUE(Fired.IsEmpty());
	Run(1, true);
	EXPECT_EQ(Fired.Num(), 1);
}

TEST_F(WeaponSet, SwitchingAfterTheLastRoundReloadsNothing)
{
	FQIRNLoadout Loadout = MakeLoadout(TEXT("rifle"), TEXT("pumpgun"));
	Arsenal.ApplyLoadout(Loadout, false);
	Arsenal.Slots[0].Ammo = 1;
	Arsenal.Slots[1].Ammo = 0;
	Arsenal.Slots[1].Reserve = 0;
	Run(1, false, true);
	ASSERT_EQ(Fired.Num(), 1);
	ASSERT_GE(Arsenal.AutoReloadTimer, 0.0f);
	Arsenal.SelectSlot(1);
	// 40 frames are 1.25 s, well past the 0.25 s wait, so a pending reload that survived the
	// switch would have shown itself by now.
	Run(40);
	EXPECT_EQ(Arsenal.Slots[1].Ammo, 0);
	EXPECT_EQ(Arsenal.Slots[1].Reserve, 0);
	EXPECT_EQ(Arsenal.Slots[0].Ammo, 0) << "the rifle waits for its own reload";
	EXPECT_EQ(Started(TEXT("SFX_Reload")), 0);

	// A switch also stops a running reload.
	Arsenal.SelectSlot(0);
	// 13 frames cover the 0.38 s swap, so the rifle is ready when the reload is requested.
	Run(13);
	Arsenal.TryReload();
	ASSERT_GT(Arsenal.ReloadTimer, 0.0f);
	Arsenal.CycleWeapon();
	EXPECT_EQ(Arsenal.CurrentSlot, 1);
	EXPECT_EQ(Arsenal.ReloadTimer, 0.0f);
	EXPECT_EQ(Started(TEXT("SFX_Swap")), 1);
	// Longer than the 48 frames of an empty reload, so a reload still running in the background
	// would have filled the rifle.
	Run(60);
	EXPECT_EQ(Arsenal.Slots[0].Ammo, 0);
}

TEST_F(WeaponSet, PickUpWeaponFillsOrTakesASlot)
{
	const struct
	{
		const char* Name;
		const TCHAR* Secondary;
		const TCHAR* Picked;
		// The expected return value: true only when the pickup changes the guns carried, so
		// refilling a carried gun gives false.
		bool bTaken;
		TArray<FString> Slots;
		int32 Current;
	} Cases[] = {
		{"a gun already carried is refilled", TEXT("sidearm"), TEXT("rifle"), false, {TEXT("rifle"), TEXT("sidearm")}, 0},
		{"a pistol replaces the secondary", TEXT("sidearm"), TEXT("magnum"), true, {TEXT("rifle"), TEXT("magnum")}, 1},
		{"any other gun replaces the primary", TEXT("sidearm"), TEXT("marksman"), true, {TEXT("marksman"), TEXT("sidearm")}, 0},
		{"with one gun it is added", TEXT(""), TEXT("magnum"), true, {TEXT("rifle"), TEXT("magnum")}, 1},
		{"a retired id gives its replacement", TEXT("magnum"), TEXT("oldrifle"), false, {TEXT("rifle"), TEXT("magnum")}, 0},
		{"an unknown id", TEXT("sidearm"), TEXT("nogun"), false, {TEXT("rifle"), TEXT("sidearm")}, 0},
	};
	for (const auto& Case : Cases)
	{
		Arsenal.ApplyLoadout(MakeLoadout(TEXT("rifle"), Case.Secondary), false);
		// Nearly empties the rifle so that a refill can be told from an untouched gun after the
		// table.
		Arsenal.Slots[0].Ammo = 1;
		Arsenal.Slots[0].Reserve = 0;
		EXPECT_EQ(Arsenal.PickUpWeapon(Case.Picked), Case.bTaken) << Case.Name;
		TArray<FString> Ids;
		for (const FQIRNWeaponSlot& Carried : Arsenal.Slots)
		{
			Ids.Add(Carried.Id);
		}
		EXPECT_EQ(Ids, Case.Slots) << Case.Name;
		EXPECT_EQ(Arsenal.CurrentSlot, Case.Current) << Case.Name;
		// A gun taken goes into the hand with the normal swap delay; otherwise the current gun
		// stays ready.
		EXPECT_EQ(Arsenal.ReadyTimer, Case.bTaken ? 0.38f : 0.0f) << Case.Name;
	}
	// The last case left the rifle as it was; a carried one comes back full.
	EXPECT_EQ(Arsenal.Slots[0].Ammo, 1);
	EXPECT_FALSE(Arsenal.PickUpWeapon(TEXT("rifle")));
	EXPECT_EQ(Arsenal.Slots[0].Ammo, 3);
	EXPECT_EQ(Arsenal.Slots[0].Reserve, 4);
}

TEST_F(WeaponSet, RefillAmmoRaisesReservesAndTheLethal)
{
	FQIRNLoadout Loadout = MakeLoadout(TEXT("marksman"), TEXT("sidearm"));
	Loadout.Lethal = TEXT("frag");
	Arsenal.ApplyLoadout(Loadout, false);
	Arsenal.Slots[0].Reserve = 2;
	Arsenal.Slots[1].Reserve = 20;
	Arsenal.LethalCount = 0;
	Arsenal.RefillAmmo(false);
	// The marksman gains 5 rounds, while the sidearm stops at 24 after gaining only 4. The lethal
	// rises by one, not to the frag's full count of 2.
	EXPECT_EQ(Arsenal.Slots[0].Reserve, 7);
	EXPECT_EQ(Arsenal.Slots[1].Reserve, 24);
	EXPECT_EQ(Arsenal.LethalCount, 1);
	Arsenal.Slots[0].Reserve = 0;
	// True fills the reserve from 0 to 10 at once, where false would have added only 5.
	Arsenal.RefillAmmo(true);
	EXPECT_EQ(Arsenal.Slots[0].Reserve, 10);
	EXPECT_EQ(Started(TEXT("SFX_Pickup")), 2);
}

TEST_F(WeaponSet, WithoutOwnerOrHooksOnlyTimersRun)
{
	FQIRNArsenal Bare;
	Bare.Rules = &Rules;
	Bare.ApplyLoadout(MakeLoadout(TEXT("rifle"), TEXT("")), true);
	for (int32 Index = 0; Index < 10; ++Index)
	{
		Bare.Tick(Frame, true, Index == 0, 0.0f, false, false, false, false);
	}
	// The class was applied with the 0.2 s delay, so the first shot falls on frame 7 and the next
	// would come on frame 11, after the loop has ended.
	EXPECT_EQ(Bare.Slots[0].Ammo, 2) << "a shot counts although nothing is shown or sent";
	Bare.Melee();
	EXPECT_EQ(Bare.MeleeTimer, 0.0f);
	Bare.TryReload();
	// Two of three rounds are left, so this is the partial reload of 1 s.
	EXPECT_EQ(Bare.ReloadTimer, 1.0f);
	Bare.TacticalCount = 1;
	Bare.ThrowTactical();
	// With nobody to throw it, the grenade must not be used up.
	EXPECT_EQ(Bare.TacticalCount, 1);
	EXPECT_TRUE(Bare.Projectiles.IsEmpty());

	// No rules and no slots: the frame must still run with every input on, using 0.2 s for the
	// sprint delay instead of the rifle's 0.25 s.
	FQIRNArsenal Unarmed;
	Unarmed.Tick(Frame, true, true, 1.0f, true, true, true, true);
	EXPECT_EQ(Unarmed.SprintOutTimer, 0.2f);
	EXPECT_EQ(Unarmed.Spread, 0.0f);
}

TEST_F(WeaponSet, AtMostOneShotAFrameWhateverTheRate)
{
	// At this rate a shot takes 60 / 1e9 s, far less than a frame, so a loop that caught up on
	// missed shots would empty the magazine at once. Ten frames must take exactly 10 of the 100
	// rounds.
	WriteRules(R"({"guns": {"hose": {"class": "ar", "fire": "auto", "rpm": 1e9, "mag": 100, "reserve": 0}, "sidearm": {}}})");
	Arsenal.ApplyLoadout(MakeLoadout(TEXT("hose"), TEXT("")), false);
	Run(10, true);
	EXPECT_EQ(Fired.Num(), 10);
	EXPECT_EQ(Slot().Ammo, 90);
}
