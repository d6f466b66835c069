// Grenades and launcher projectiles in flight, blasts, flashes, detonations from the server and
// the knife.

#include "ArsenalTestSupport.h"

namespace
{
// The fixture equips a rifle with frag and stun, puts projectiles into the world and runs the
// weapon set frame by frame. What it reports through its hooks ends up in lists such as Nades,
// Booms, Hits, Splashes and Stuns, which the tests then read. A frame is 1/32 s, a step that
// floats hold exactly, so fuses can be counted in whole frames: 3.5 s are 112 of them.
class Grenades : public FArsenalTest
{
protected:
	void SetUp() override
	{
		FArsenalTest::SetUp();
		FQIRNLoadout Loadout = MakeLoadout(TEXT("rifle"), TEXT(""));
		Loadout.Lethal = TEXT("frag");
		Loadout.Tactical = TEXT("stun");
		Arsenal.ApplyLoadout(Loadout, false);
	}

	// A target whose middle (90 cm above the feet) is at Middle.
	static FQIRNAimTarget Around(const FVector& Middle, int32 Id, uint8 Kind = 0)
	{
		FQIRNAimTarget Target;
		Target.Id = Id;
		Target.Kind = Kind;
		// Callers give the middle, the target stores its feet. Blast distances can then be read
		// straight from the numbers in a test.
		Target.Position = Middle - FVector(0, 0, 90);
		return Target;
	}

	// An own projectile lying on the floor at (X, Y) that goes off in the next frame.
	void LayOnFloor(const TCHAR* Kind, double X, double Y, float Elapsed)
	{
		// A height of 5 is where a projectile rests on the floor. Elapsed decides when it goes
		// off: 3.5 for a frag, 1.5 for a stun and 2.5 for a launcher round use up the fuse, while
		// 0 leaves all of it.
		Arsenal.SpawnProjectile(FVector(X, Y, 5), FVector::ZeroVector, true, Kind, Elapsed, -1);
	}
};
}

TEST_F(Grenades, HoldingAFragTooLongDropsItAtTheHand)
{
	Arsenal.PullPin();
	ASSERT_TRUE(Arsenal.bCooking);
	EXPECT_EQ(Started(TEXT("SFX_GrenadePin")), 1);
	int32 Cooks = 0;
	// Replaced only after the first pin was pulled, so the counter sees just the second, refused
	// one.
	Arsenal.Cook = [&Cooks] { ++Cooks; };
	Arsenal.PullPin();
	EXPECT_EQ(Cooks, 0) << "a second pin while cooking";

	// 111 frames are 3.46875 s, one short of the fuse. The next one reaches 3.5 s and forces the
	// drop.
	Run(111);
	EXPECT_TRUE(Arsenal.bCooking);
	EXPECT_TRUE(Nades.IsEmpty());
	Run(1);
	EXPECT_FALSE(Arsenal.bCooking);
	EXPECT_EQ(Arsenal.LethalCount, 1);
	ASSERT_EQ(Nades.Num(), 1);
	EXPECT_EQ(Nades[0].Kind, TEXT("frag"));
	EXPECT_EQ(Nades[0].Cook, 3.5f);
	// No speed, because it falls from the hand and is not thrown. The cooking time of 3.5 goes
	// along as time already used, which is why it goes off at once.
	EXPECT_TRUE(Nades[0].Velocity.IsZero());
	EXPECT_TRUE(Nades[0].Origin.Equals(FVector(40, 0, 150), 1e-4));
	EXPECT_EQ(Booms, TArray<FString>{TEXT("frag 1")}) << "it goes off in the same update";
	EXPECT_TRUE(Arsenal.Projectiles.IsEmpty());
	// Still the full 0.6, as the timer was set in this very update and has not run yet.
	EXPECT_EQ(Arsenal.ThrowTimer, 0.6f);
	EXPECT_EQ(Soldier->Poses.ThrowTime, 0.6f);
}

TEST_F(Grenades, ACookedFragGoesOffWhenItsFuseIsUsedUp)
{
	Arsenal.PullPin();
	// 64 frames are exactly 2 s, so the cooking time can be compared without a tolerance.
	Run(64);
	Arsenal.ReleaseGrenade();
	ASSERT_EQ(Nades.Num(), 1);
	EXPECT_EQ(Nades[0].Cook, 2.0f);
	EXPECT_TRUE(Nades[0].Velocity.Equals(FVector(1600, 0, 300), 1e-3));
	EXPECT_EQ(Nades[0].Pid, 1);
	// 48 frames use up the 1.5 s left of the fuse. The blast comes in the frame after that.
	Run(48);
	EXPECT_TRUE(Booms.IsEmpty());
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("frag 1")});

	// Throws wait for the last one; the tactical is always a flash.
	Arsenal.ThrowTimer = 0.0f;
	Arsenal.ThrowTactical();
	// Refused: the first throw has just set the timer and used up the only tactical. Nades
	// therefore grows by one, to two.
	Arsenal.ThrowTactical();
	ASSERT_EQ(Nades.Num(), 2);
	EXPECT_EQ(Nades[1].Kind, TEXT("stun"));
	EXPECT_EQ(Arsenal.TacticalCount, 0);
	EXPECT_EQ(Started(TEXT("SFX_Throw")), 2);
}

TEST_F(Grenades, FlightBouncesOffTheFloorAndTheWall)
{
	// Gravity adds 980 / 32 = 30.625 to the fall per frame. A bounce halves the speed along the
	// surface and returns 0.5 x 0.6 = 0.3 of the speed into it: 1030.625 gives 309.1875 upwards,
	// and 1000 into the wall gives 300 back. The projectile is then placed 5 off the surface it
	// met.
	const struct
	{
		const char* Name;
		FVector Start;
		FVector Velocity;
		FVector Position;
		FVector NewVelocity;
		int32 Bounces;
		// Whether the impact is heard depends on how hard it strikes: a fall at about 230 is
		// silent, while strikes at 1000 and more are heard.
		bool bLoud;
	} Cases[] = {
		// Gravity first: (200, 0, -1030.625) strikes the floor 3.88 along; half of it is kept, and
		// 60 % of the speed into the floor is turned back.
		{"floor", FVector(0, 0, 20), FVector(200, 0, -1000), FVector(3.88114, 0, 5), FVector(100, 0, 309.1875), 1, true},
		{"a soft landing", FVector(0, 0, 3), FVector(0, 0, -200), FVector(0, 0, 5), FVector(0, 0, 69.1875), 1, false},
		{"the east wall at x = 980", FVector(970, 0, 100), FVector(1000, 0, 0), FVector(975, 0, 99.69375), FVector(-300, 0, -15.3125), 1, true},
		{"free flight", FVector(0, 0, 100), FVector(320, 0, 0), FVector(10, 0, 99.04297), FVector(320, 0, -30.625), 0, false},
	};
	for (const auto& Case : Cases)
	{
		Arsenal.ClearProjectiles();
		// The log is emptied so that each case counts its own impact sound only.
		FAudioLog::Clear();
		Arsenal.SpawnProjectile(Case.Start, Case.Velocity, true, TEXT("frag"), 0.0f, -1);
		Run(1);
		ASSERT_EQ(Arsenal.Projectiles.Num(), 1) << Case.Name;
		const FQIRNProjectile& Flying = Arsenal.Projectiles[0];
		EXPECT_TRUE(Flying.Position.Equals(Case.Position, 1e-3)) << Case.Name << ": " << Utf8(*Flying.Position.ToString());
		EXPECT_TRUE(Flying.Velocity.Equals(Case.NewVelocity, 1e-3)) << Case.Name << ": " << Utf8(*Flying.Velocity.ToString());
		EXPECT_EQ(Flying.Bounces, Case.Bounces) << Case.Name;
		EXPECT_EQ(Started(TEXT("SFX_Impact")), Case.bLoud ? 1 : 0) << Case.Name;
	}
	// Taken anew after the loop; it is the projectile of the last case, which is still in flight.
	const FQIRNProjectile& Flying = Arsenal.Projectiles[0];
	EXPECT_EQ(Flying.Elapsed, Frame);
	EXPECT_TRUE(Booms.IsEmpty()) << "frags go off by their fuse only";
}

TEST_F(Grenades, AFragOnTheFloorGoesOffAtItsFuse)
{
	LayOnFloor(TEXT("frag"), 0, 300, 0.0f);
	Run(112);
	EXPECT_TRUE(Booms.IsEmpty());
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("frag 1")});
	ASSERT_EQ(BoomPoints.Num(), 1);
	// After 113 frames of gravity the frag still lies at its resting height, neither sinking into
	// the floor nor creeping sideways.
	EXPECT_TRUE(BoomPoints[0].Equals(FVector(0, 300, 5), 1e-3));
}

TEST_F(Grenades, BlastDamageFallsOffToTheEdge)
{
	// A frag of 150 to 15 over 5 m goes off at (700, 0, 5); the east wall stands at x = 980.
	TargetList = {
		Around(FVector(450, 0, 5), 1),
		Around(FVector(700, 250, 5), 2, 1),
		Around(FVector(200, 0, 5), 3),
		Around(FVector(199, 0, 5), 4),
		Around(FVector(700, 0, 5), 5, 2),
		Around(FVector(1100, 0, 5), 6),
	};
	// The middle of the thrower is 90 above his feet, so this puts it level with the frag and 250
	// away.
	Soldier->Feet = FVector(700, -250, -85);
	LayOnFloor(TEXT("frag"), 700, 0, 3.5f);
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("frag 1")});
	// Half way out the damage is 150 - 0.5 x 135 = 82.5, rounded to 83. At exactly 5 m target 3 is
	// still reported, with 0. Target 4 is 1 cm too far, and target 6 is within range but behind
	// the wall.
	const struct
	{
		int32 Id;
		float Damage;
	} Expected[] = {{1, 83.0f}, {2, 83.0f}, {3, 0.0f}, {5, 150.0f}};
	ASSERT_EQ(Hits.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Hits[Index].Target.Id, Expected[Index].Id);
		EXPECT_EQ(Hits[Index].Damage, Expected[Index].Damage) << Expected[Index].Id;
		EXPECT_TRUE(Hits[Index].bSplash);
		EXPECT_FALSE(Hits[Index].bHeadshot);
		EXPECT_EQ(Hits[Index].Weapon, TEXT("frag"));
		EXPECT_EQ(Hits[Index].Extra, TEXT("frag"));
	}
	EXPECT_TRUE(Hits[0].Point.Equals(FVector(450, 0, 5), 1e-3));
	ASSERT_EQ(Splashes.Num(), 1);
	// The thrower takes 0.6 of what others would at his distance: 83 x 0.6 = 49.8.
	EXPECT_FLOAT_EQ(Splashes[0], 49.8f);
	EXPECT_EQ(SplashKinds[0], TEXT("frag"));
	EXPECT_EQ(Started(TEXT("SFX_Explosion")), 1);

	// The thrower exactly at the edge is spared.
	Splashes.Reset();
	Soldier->Feet = FVector(700, -500, -85);
	LayOnFloor(TEXT("frag"), 700, 0, 3.5f);
	// Unlike target 3, who is reported with 0 damage at the same distance, the thrower gets no
	// report at all.
	Run(1);
	EXPECT_TRUE(Splashes.IsEmpty());
}

TEST_F(Grenades, ALauncherBlastWithoutRadiusReachesNoOne)
{
	// The rules are replaced by a launcher that names no blast radius, so the damage given here
	// has no reach.
	WriteRules(R"({"guns": {"launcher": {"class": "launcher", "projectile": true, "damage": [25, 25]}, "sidearm": {}}})");
	// Target and thrower are both right at the point of the blast. Even a distance of 0 must not
	// count as within a missing radius.
	TargetList = {Around(FVector(0, 300, 5), 1)};
	Soldier->Feet = FVector(0, 300, -85);
	LayOnFloor(TEXT("gl"), 0, 300, 2.5f);
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("gl 1")});
	EXPECT_TRUE(Hits.IsEmpty());
	EXPECT_TRUE(Splashes.IsEmpty());
}

TEST_F(Grenades, AnOwnFlashReportsThePlayersItCaught)
{
	// A flash of 7 m at (700, 0, 5) catches players whose point 140 cm above the feet it sees.
	const auto Eyes = [](const FVector& Point, int32 Id, uint8 Kind)
	{
		FQIRNAimTarget Target;
		Target.Id = Id;
		Target.Kind = Kind;
		Target.Position = Point - FVector(0, 0, 140);
		return Target;
	};
	// 1 is 3 m away and 5 is 6 m away, both in view. 2 is a bot, 3 is behind the east wall and 4
	// is 8 m away, beyond the 7 m.
	TargetList = {Eyes(FVector(700, 300, 5), 1, 0), Eyes(FVector(700, 300, 5), 2, 1), Eyes(FVector(1100, 0, 5), 3, 0), Eyes(FVector(700, 800, 5), 4, 0),
		Eyes(FVector(100, 0, 5), 5, 0)};
	LayOnFloor(TEXT("stun"), 700, 0, 1.5f);
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("stun 1")});
	ASSERT_EQ(Stuns.Num(), 1);
	EXPECT_EQ(Stuns[0], (TArray<int32>{1, 5}));
	EXPECT_EQ(StunPids, TArray<int32>{1});
	EXPECT_TRUE(Hits.IsEmpty());

	// Nobody near: still both reports; without the hook too.
	TargetList.Reset();
	LayOnFloor(TEXT("stun"), 700, 0, 1.5f);
	Run(1);
	// Without the hook there is no list of targets to ask for. The flash must still go off and
	// report an empty list.
	Arsenal.Targets = nullptr;
	LayOnFloor(TEXT("stun"), 700, 0, 1.5f);
	Run(1);
	EXPECT_EQ(Booms, (TArray<FString>{TEXT("stun 1"), TEXT("stun 2"), TEXT("stun 3")}));
	ASSERT_EQ(Stuns.Num(), 3);
	EXPECT_TRUE(Stuns[1].IsEmpty());
	EXPECT_TRUE(Stuns[2].IsEmpty());
	EXPECT_EQ(Started(TEXT("SFX_Stun")), 3);
}

TEST_F(Grenades, LauncherProjectilesArmBeforeTheyGoOff)
{
	// The launcher arms after 2 m: fired at the wall 30 cm away it bounces.
	Arsenal.SpawnProjectile(FVector(950, 0, 100), FVector(2000, 0, 0), true, TEXT("gl"), 0.0f, -1);
	Run(1);
	ASSERT_EQ(Arsenal.Projectiles.Num(), 1);
	// The wall is 30 away, well short of the arming distance, so the round bounces and stays in
	// the list.
	EXPECT_EQ(Arsenal.Projectiles[0].Bounces, 1);
	// Counts the frame already run. The limit of 200 in the loop keeps a round that never goes off
	// from hanging the test.
	int32 Frames = 1;
	while (!Arsenal.Projectiles.IsEmpty() && Frames < 200)
	{
		Run(1);
		++Frames;
	}
	ASSERT_EQ(Booms, TArray<FString>{TEXT("gl 1")});
	// The launcher's fuse of 2.5 s lasts 80 frames, so fewer than that can only mean an impact.
	EXPECT_LT(Frames, 80) << "a later impact beyond 2 m, before the fuse";
	EXPECT_GT(FVector::Dist(BoomPoints[0], FVector(950, 0, 100)), 200.0);

	// Flying past a bot within 70 cm beyond the arming distance: 120 - 100 x 0.196 = 115.
	Booms.Reset();
	TargetList = {Around(FVector(0, 0, 150), 8, 1)};
	Arsenal.SpawnProjectile(FVector(0, -300, 150), FVector(0, 3000, 0), true, TEXT("gl"), 0.0f, -1);
	// At 3000 the round covers 93.75 per frame. After two frames it has flown 187.5, which is not
	// yet armed; the third takes it to 281.25 and within 19 of the bot along Y.
	Run(2);
	EXPECT_TRUE(Booms.IsEmpty());
	Run(1);
	EXPECT_EQ(Booms, TArray<FString>{TEXT("gl 2")});
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].Target.Id, 8);
	EXPECT_EQ(Hits[0].Damage, 115.0f);
	EXPECT_EQ(Hits[0].Weapon, TEXT("launcher"));
	EXPECT_EQ(Hits[0].Extra, TEXT("gl"));

	// The own player's entry does not set it off.
	Booms.Reset();
	// Id and kind together mark the own entry: the bot above had the id 8 too, and did set the
	// round off.
	Arsenal.OwnerId = 8;
	TargetList = {Around(FVector(0, 0, 150), 8, 0)};
	Arsenal.SpawnProjectile(FVector(0, -300, 150), FVector(0, 3000, 0), true, TEXT("gl"), 0.0f, -1);
	// The same flight for the same three frames as above, so the only difference left is whose
	// entry stands there.
	Run(3);
	EXPECT_TRUE(Booms.IsEmpty());
}

TEST_F(Grenades, ProjectileIdsAndDetonationsFromTheServer)
{
	// Ids run up to 999999 and then start again at 0, as the next two calls show. Projectiles of
	// others get -1 here.
	Arsenal.NextPid = 999999;
	EXPECT_EQ(Arsenal.SpawnProjectile(FVector(0, 0, 500), FVector::ZeroVector, true, TEXT("frag"), 0.0f, -1), 0);
	EXPECT_EQ(Arsenal.SpawnProjectile(FVector(0, 0, 500), FVector::ZeroVector, true, TEXT("frag"), 0.0f, -1), 1);
	EXPECT_EQ(Arsenal.SpawnProjectile(FVector(0, 0, 500), FVector::ZeroVector, false, TEXT("frag"), 0.0f, 4), -1);
	Arsenal.ClearProjectiles();

	// Others' projectiles as the match makes them: thrower 4's frags at x = 100, 300 and 300, a
	// flash, thrower 5's frag, and an own frag with a matching id.
	const auto Others = [this](double X, const TCHAR* Kind, int32 Thrower, int32 Pid)
	{
		Arsenal.SpawnProjectile(FVector(X, 0, 500), FVector::ZeroVector, false, Kind, 0.0f, Thrower);
		// The id is set by hand, because SpawnProjectile gives none to a projectile that is not
		// the player's own.
		Arsenal.Projectiles.Last().Pid = Pid;
	};
	Others(100, TEXT("frag"), 4, 11);
	Others(300, TEXT("frag"), 4, 12);
	Others(300, TEXT("frag"), 4, 13);
	Others(200, TEXT("stun"), 4, 14);
	Others(500, TEXT("frag"), 5, 15);
	Arsenal.SpawnProjectile(FVector(0, 0, 500), FVector::ZeroVector, true, TEXT("frag"), 0.0f, -1);
	// Made to match thrower and id completely, so that only being the player's own can save it in
	// the cases below.
	Arsenal.Projectiles.Last().OwnerId = 4;
	Arsenal.Projectiles.Last().Pid = 16;

	const auto Pids = [this]
	{
		TArray<int32> Result;
		for (const FQIRNProjectile& Projectile : Arsenal.Projectiles)
		{
			Result.Add(Projectile.Pid);
		}
		return Result;
	};
	// The cases run one after another on the same list, so Left is what remains after all the rows
	// so far. An id decides alone: an id that does not fit the thrower removes nothing, even if he
	// has a frag of that kind. With -1 the nearest of the kind is taken; at X = 250 that is the
	// one at 300, as 50 is less than 150.
	const struct
	{
		const char* Name;
		int32 Thrower;
		const TCHAR* Kind;
		double X;
		int32 Pid;
		TArray<int32> Left;
	} Cases[] = {
		{"by id", 4, TEXT("frag"), 0, 12, {11, 13, 14, 15, 16}},
		{"an id of another thrower", 5, TEXT("frag"), 0, 11, {11, 13, 14, 15, 16}},
		{"never an own one", 4, TEXT("frag"), 0, 16, {11, 13, 14, 15, 16}},
		{"the nearest of the kind", 4, TEXT("frag"), 250, -1, {11, 14, 15, 16}},
		{"the earlier on a tie", 4, TEXT("frag"), 100, -1, {14, 15, 16}},
		{"another kind", 4, TEXT("stun"), 1000, -1, {15, 16}},
		{"nothing left of the thrower", 4, TEXT("frag"), 0, -1, {15, 16}},
	};
	for (const auto& Case : Cases)
	{
		Arsenal.DetonateFromServer(Case.Thrower, Case.Kind, FVector(Case.X, 0, 500), Case.Pid);
		EXPECT_EQ(Pids(), Case.Left) << Case.Name;
	}
	// Three rows removed a frag: 12, 13 and 11. Rows that find nothing must stay silent.
	EXPECT_EQ(Started(TEXT("SFX_Explosion")), 3);
	const TArray<FAudioLogEntry> Flashes = FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/SFX_Stun.SFX_Stun"));
	ASSERT_EQ(Flashes.Num(), 1);
	// The flash hung at x = 200. The match has no limit on distance, and the effect is played at
	// the server's point, not at the projectile's.
	EXPECT_TRUE(Flashes[0].Location.Equals(FVector(1000, 0, 500), 1e-3)) << "it goes off where the server says";
	EXPECT_TRUE(Booms.IsEmpty()) << "others' blasts are effects only";
	EXPECT_TRUE(Hits.IsEmpty());
}

TEST_F(Grenades, TheKnifeChoosesTheNearestTargetInItsCone)
{
	// Eyes at 160 look along +X; a standing target's knife point is 108 cm above its feet.
	const auto At = [](double X, double Y, int32 Id, uint8 Kind = 0)
	{
		FQIRNAimTarget Target;
		Target.Id = Id;
		Target.Kind = Kind;
		// 52 + 108 = 160, the height of the eye, so distances and angles are those in the X, Y
		// plane.
		Target.Position = FVector(X, Y, 52);
		return Target;
	};
	const double Cos40 = FMath::Cos(FMath::DegreesToRadians(40.0));
	const double Sin40 = FMath::Sin(FMath::DegreesToRadians(40.0));
	// -1 in Chosen means no target. In the last row 2 and 3 are equally near and the earlier one
	// wins. At 1.5 m they are closer than 0.8 x 2.1 = 1.68 m, so no lunge is needed.
	const struct
	{
		const char* Name;
		FVector Eye;
		TArray<FQIRNAimTarget> Targets;
		int32 Chosen;
		float Lunge;
	} Cases[] = {
		{"4 m away: a lunge of 4 - 0.8 x 2.1", FVector(0, 0, 160), {At(400, 0, 1)}, 1, 2.32f},
		{"6 m away", FVector(0, 0, 160), {At(600, 0, 1)}, -1, 0.0f},
		{"1 m away, 40 degrees off the aim", FVector(0, 0, 160), {At(100 * Cos40, 100 * Sin40, 1)}, -1, 0.0f},
		{"an entity", FVector(0, 0, 160), {At(150, 0, 1, 2)}, -1, 0.0f},
		{"behind the wall", FVector(900, 0, 160), {At(1100, 0, 1)}, -1, 0.0f},
		{"the nearer of two, within reach", FVector(0, 0, 160), {At(300, 0, 1), At(150, 0, 2, 1), At(150, 0, 3)}, 2, 0.0f},
	};
	for (const auto& Case : Cases)
	{
		Hits.Reset();
		Soldier->Lunges.Reset();
		Soldier->Eye = Case.Eye;
		TargetList = Case.Targets;
		// The timer blocks a new swing while it runs, so it is cleared for each case.
		Arsenal.MeleeTimer = 0.0f;
		Arsenal.Melee();
		EXPECT_EQ(Arsenal.MeleeTimer, 0.5f);
		EXPECT_EQ(Soldier->Poses.MeleeTime, 0.5f);
		if (Case.Chosen < 0)
		{
			// -1 means that no hit is pending. A swing at nothing still takes its full time and
			// shows its pose.
			EXPECT_EQ(Arsenal.MeleeHitTimer, -1.0f) << Case.Name;
			Run(20);
			EXPECT_TRUE(Hits.IsEmpty()) << Case.Name;
			continue;
		}
		// The target is copied at the swing, which is why the list can be emptied below without
		// losing the hit.
		EXPECT_EQ(Arsenal.MeleeTarget.Id, Case.Chosen) << Case.Name;
		if (Case.Lunge > 0.0f)
		{
			ASSERT_EQ(Soldier->Lunges.Num(), 1) << Case.Name;
			EXPECT_TRUE(Soldier->Lunges[0].Equals(FVector(Case.Lunge, 0, 0), 1e-4)) << Case.Name;
		}
		else
		{
			EXPECT_TRUE(Soldier->Lunges.IsEmpty()) << Case.Name;
		}
		// The hit follows 0.12 s later, on the target chosen at the swing.
		TargetList.Reset();
		// Three frames are 0.094 s, short of the 0.12 s; the fourth makes it 0.125 s and lands the
		// hit.
		Run(3);
		EXPECT_TRUE(Hits.IsEmpty()) << Case.Name;
		Run(1);
		ASSERT_EQ(Hits.Num(), 1) << Case.Name;
		EXPECT_EQ(Hits[0].Target.Id, Case.Chosen);
		EXPECT_EQ(Hits[0].Damage, 100.0f);
		EXPECT_EQ(Hits[0].Weapon, TEXT("knife"));
		EXPECT_FALSE(Hits[0].bSplash);
		EXPECT_TRUE(Hits[0].Point.Equals(Hits[0].Target.Position, 1e-6));
		// Lets the swing run out: 20 frames are 0.625 s, longer than the 0.5 s it takes.
		Run(20);
	}
	// Of the six cases only the first and the last find a target.
	EXPECT_EQ(Started(TEXT("SFX_KnifeHit")), 2);
}

TEST_F(Grenades, HooksMayChangeTheListWhileProjectilesGoOff)
{
	// Two frags go off in one frame; the first report brings another player's grenade in.
	LayOnFloor(TEXT("frag"), 0, 300, 3.5f);
	LayOnFloor(TEXT("frag"), 0, -300, 3.5f);
	// This replaces the fixture's recorder, so it has to note the blast itself before it adds the
	// new projectile.
	Arsenal.Boom = [this](const FVector& Point, const FString& Kind, int32 Pid)
	{
		Booms.Add(FString::Printf(TEXT("%s %d"), *Kind, Pid));
		BoomPoints.Add(Point);
		// Grows the array in the middle of the update. A reference into Projectiles held across
		// the hook could dangle after this.
		Arsenal.SpawnProjectile(FVector(0, 0, 500), FVector::ZeroVector, false, TEXT("stun"), 0.0f, 9);
	};
	Run(1);
	// The later frag comes first, so the list is worked through from its end. Entries added at the
	// end during the pass do not shift those still waiting.
	EXPECT_EQ(Booms, (TArray<FString>{TEXT("frag 2"), TEXT("frag 1")}));
	ASSERT_EQ(BoomPoints.Num(), 2);
	EXPECT_TRUE(BoomPoints[0].Equals(FVector(0, -300, 5), 1e-3));
	EXPECT_TRUE(BoomPoints[1].Equals(FVector(0, 300, 5), 1e-3));
	// Both newcomers are kept and both frags are gone. Removing by a stale index would have taken
	// out a newcomer instead.
	ASSERT_EQ(Arsenal.Projectiles.Num(), 2);
	EXPECT_EQ(Arsenal.Projectiles[0].OwnerId, 9);
	EXPECT_EQ(Arsenal.Projectiles[1].OwnerId, 9);
}
