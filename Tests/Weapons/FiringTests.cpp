// Shots: the hit shapes of targets, world traces, pellets merged per target, fall-off, range and
// launched projectiles.

#include "ArsenalTestSupport.h"

#include <cstdlib>
#include <string>

namespace
{
class Firing : public FArsenalTest
{
protected:
	// A player standing with the feet at X on the line of fire, the eye at the height of 100.
	static FQIRNAimTarget Player(double X, int32 Id = 1, uint8 Kind = 0)
	{
		FQIRNAimTarget Target;
		Target.Id = Id;
		Target.Kind = Kind;
		Target.Position = FVector(X, 0, 0);
		return Target;
	}

	// A drone whose sphere of radius 30 is centred 100 up, its front at FrontX for a shot towards -X
	// when FrontX is negative and towards +X otherwise.
	static FQIRNAimTarget Drone(double FrontX, int32 Id = 40)
	{
		FQIRNAimTarget Target;
		Target.Id = Id;
		Target.Kind = 2;
		Target.Radius = 30.0f;
		Target.Height = 100.0f;
		Target.Position = FVector(FrontX + (FrontX < 0 ? -30.0 : 30.0), 0, 50);
		return Target;
	}

	void SetUp() override
	{
		FArsenalTest::SetUp();
		Soldier->Eye = FVector(0, 0, 100);
	}

	// One fresh press of the gun, fully aimed, after the bloom of earlier shots has gone.
	void Shoot(const TCHAR* Gun)
	{
		Arsenal.ApplyLoadout(MakeLoadout(Gun, TEXT("")), false);
		Run(12);
		Arsenal.Tick(Frame, false, true, 1.0f, false, false, false, false);
	}
};

struct FShapeCase
{
	const char* Name;
	FVector Start;
	FVector Direction;
	FQIRNAimTarget Target;
	bool bHit;
	bool bHeadshot;
	double Distance;
	FVector Normal;
};

FQIRNAimTarget Standing()
{
	FQIRNAimTarget Target;
	Target.Position = FVector(500, 0, 0);
	return Target;
}

FQIRNAimTarget WithHead(double X, double Z)
{
	FQIRNAimTarget Target = Standing();
	Target.bHasHead = true;
	Target.HeadLocation = FVector(X, 0, Z);
	return Target;
}

FQIRNAimTarget Crouched()
{
	FQIRNAimTarget Target = Standing();
	Target.Height = 130.0f;
	return Target;
}
}

TEST_F(Firing, HeadSphereAndBodyCapsule)
{
	// The standing target: feet at (500, 0, 0), radius 32, height 180; the body's cylinder runs from
	// 32 to 118 cm, its top at 150; the head is a sphere of 14 around (500, 0, 166).
	const FVector Ahead(1, 0, 0);
	const FVector Down(0, 0, -1);
	const FShapeCase Cases[] = {
		{"the body's side", FVector(0, 0, 100), Ahead, Standing(), true, false, 4.68, FVector(-1, 0, 0)},
		{"the head above the body", FVector(0, 0, 166), Ahead, Standing(), true, true, 4.86, FVector(-1, 0, 0)},
		{"a head 4 cm behind the body's front", FVector(0, 0, 100), Ahead, WithHead(486, 100), true, true, 4.72, FVector(-1, 0, 0)},
		{"a head 6 cm behind it", FVector(0, 0, 100), Ahead, WithHead(488, 100), true, false, 4.68, FVector(-1, 0, 0)},
		{"a vertical ray onto the top sphere", FVector(520, 0, 400), Down, Standing(), true, false, 2.5702, FVector(1, 0, 0)},
		{"a vertical ray onto the head", FVector(500, 0, 400), Down, Standing(), true, true, 2.20, FVector(0, 0, 1)},
		{"a ray starting inside the head", FVector(500, 0, 166), Ahead, Standing(), false, false, 0.0, FVector::ZeroVector},
		{"a ray leaving the target behind", FVector(600, 0, 100), Ahead, Standing(), false, false, 0.0, FVector::ZeroVector},
		{"a ray passing beside the body", FVector(0, 40, 100), Ahead, Standing(), false, false, 0.0, FVector::ZeroVector},
		{"crouched: the body's top sphere", FVector(0, 0, 95), Ahead, Crouched(), true, false, 4.828244, FVector(-0.536737, 0, 0).GetSafeNormal()},
		{"crouched: the head above its top at 100", FVector(0, 0, 105), Ahead, Crouched(), true, true, 4.913397, FVector(-8.660254, 0, -11).GetSafeNormal()},
	};
	for (const FShapeCase& Case : Cases)
	{
		FQIRNShotHit Hit;
		ASSERT_EQ(FQIRNArsenal::IntersectTarget(Case.Start, Case.Direction, Case.Target, Hit), Case.bHit) << Case.Name;
		if (!Case.bHit)
		{
			continue;
		}
		EXPECT_EQ(Hit.bHeadshot, Case.bHeadshot) << Case.Name;
		EXPECT_NEAR(Hit.Distance, Case.Distance, 1e-4) << Case.Name;
		EXPECT_TRUE(Hit.Location.Equals(Case.Start + Case.Direction * (Case.Distance * 100.0), 0.01)) << Case.Name;
		EXPECT_TRUE(Hit.Normal.Equals(Case.Normal, 1e-3)) << Case.Name << ": " << Utf8(*Hit.Normal.ToString());
	}
}

TEST_F(Firing, TraceShotTakesTheNearestAndTheWallWinsTies)
{
	// The map's east wall faces the shots at x = 980.
	const struct
	{
		const char* Name;
		TArray<FQIRNAimTarget> Targets;
		float Range;
		bool bStruck;
		bool bTarget;
		int32 Id;
		double Distance;
	} Cases[] = {
		{"the wall", {}, 120.0f, true, false, 0, 9.8},
		{"a drone before the wall", {Drone(370)}, 120.0f, true, true, 40, 3.7},
		{"the nearer of two", {Drone(700, 41), Drone(370, 42)}, 120.0f, true, true, 42, 3.7},
		{"a drone exactly as near as the wall", {Drone(980)}, 120.0f, true, false, 0, 9.8},
		{"a drone beyond the range, the wall too", {Drone(600)}, 5.0f, false, false, 0, 0.0},
		{"the own player is skipped", {Player(500, 7)}, 120.0f, true, false, 0, 9.8},
		{"a bot with the own id is not", {Player(500, 7, 1)}, 120.0f, true, true, 7, 4.68},
	};
	Arsenal.OwnerId = 7;
	for (const auto& Case : Cases)
	{
		TargetList = Case.Targets;
		FQIRNShotHit Hit;
		EXPECT_EQ(Arsenal.TraceShot(FVector(0, 0, 100), FVector(1, 0, 0), Case.Range, Hit, Arsenal.OwnerId), Case.bStruck) << Case.Name;
		EXPECT_EQ(Hit.bHitTarget, Case.bTarget) << Case.Name;
		if (Case.bStruck)
		{
			EXPECT_NEAR(Hit.Distance, Case.Distance, 1e-4) << Case.Name;
			EXPECT_TRUE(Hit.Normal.Equals(FVector(-1, 0, 0), 1e-4)) << Case.Name;
		}
		if (Case.bTarget)
		{
			EXPECT_EQ(Hit.Target.Id, Case.Id) << Case.Name;
		}
	}

	Arsenal.Targets = nullptr;
	FQIRNShotHit Hit;
	EXPECT_TRUE(Arsenal.TraceShot(FVector(0, 0, 100), FVector(1, 0, 0), 120.0f, Hit, -1));
	EXPECT_FALSE(Hit.bHitTarget) << "without the hook only the world is struck";
	const TArray<FTraceRecord>& Traces = Harness.World()->GetRecordedTraces();
	ASSERT_FALSE(Traces.IsEmpty());
	EXPECT_EQ(Traces.Last().TraceTag, FName(TEXT("QIRNShot")));
	EXPECT_TRUE(Traces.Last().End.Equals(FVector(12000, 0, 100), 1e-3));
}

TEST_F(Firing, HasClearLineOnlyLooksBetweenThePoints)
{
	// The east wall's face is at x = 980.
	const struct
	{
		FVector From;
		FVector To;
		bool bClear;
	} Cases[] = {
		{FVector(0, 0, 100), FVector(900, 0, 100), true},
		{FVector(0, 0, 100), FVector(1100, 0, 100), false},
		// Ending just behind the face: the last 5 cm are not looked at.
		{FVector(0, 0, 100), FVector(983, 0, 100), true},
		// 3 cm apart, the wall just behind the start: nothing lies between them.
		{FVector(983, 0, 100), FVector(986, 0, 100), true},
		{FVector(975, 0, 100), FVector(978, 0, 100), true},
		{FVector(975, 0, 100), FVector(975.5, 0, 100), true},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Arsenal.HasClearLine(Case.From, Case.To), Case.bClear) << Utf8(*Case.From.ToString()) << " to " << Utf8(*Case.To.ToString());
	}
	// From inside the wall back out towards the room, 3 cm: never a trace behind the start.
	Harness.World()->ClearRecordedTraces();
	EXPECT_TRUE(Arsenal.HasClearLine(FVector(1000, 0, 100), FVector(997, 0, 100)));
	EXPECT_TRUE(Harness.World()->GetRecordedTraces().IsEmpty());
}

TEST_F(Firing, PelletsOfOneShotMakeOneHitPerTarget)
{
	// The pump gun has no spread: all 8 pellets strike the body 10 m away, each with
	// 18 - 14 x (10 - 6) / 12 = 13.33 damage; the sum 106.67 is reported as 107.
	Soldier->Aim = FVector(-1, 0, 0);
	TargetList = {Player(-1032, 3), Drone(-600, 9)};
	TargetList[1].Position.Y = 200;
	Shoot(TEXT("pumpgun"));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_EQ(Hits[0].Target.Id, 3);
	EXPECT_EQ(Hits[0].Damage, 107.0f);
	EXPECT_FALSE(Hits[0].bHeadshot);
	EXPECT_EQ(Hits[0].Weapon, TEXT("pumpgun"));
	EXPECT_TRUE(Hits[0].Point.Equals(FVector(-1000, 0, 100), 1e-3));
	EXPECT_FALSE(Hits[0].bSplash);
	EXPECT_TRUE(Hits[0].Extra.IsEmpty());
	EXPECT_EQ(Fired, TArray<FString>{TEXT("pumpgun")});
	EXPECT_EQ(Started(TEXT("SFX_FleshHit")), 1);
	EXPECT_EQ(Started(TEXT("SFX_Impact")), 0);
}

TEST_F(Firing, DamageFallsOffWithDistanceAndRisesOnTheHead)
{
	// The rifle: 30 up to 20 m, 20 from 40 m, heads times 1.5; shots go west, where the glass
	// lets them through.
	Soldier->Aim = FVector(-1, 0, 0);
	const struct
	{
		const char* Name;
		double FeetX;
		double EyeZ;
		float Damage;
		bool bHeadshot;
	} Cases[] = {
		{"near", -1032, 100, 30.0f, false},
		{"between: 30 - 10 x 9.68 / 20", -3000, 100, 25.0f, false},
		{"far", -5000, 100, 20.0f, false},
		{"a head at 29.86 m: 25.07 x 1.5", -3000, 166, 38.0f, true},
	};
	for (const auto& Case : Cases)
	{
		Hits.Reset();
		Soldier->Eye.Z = Case.EyeZ;
		TargetList = {Player(Case.FeetX)};
		Shoot(TEXT("rifle"));
		ASSERT_EQ(Hits.Num(), 1) << Case.Name;
		EXPECT_EQ(Hits[0].Damage, Case.Damage) << Case.Name;
		EXPECT_EQ(Hits[0].bHeadshot, Case.bHeadshot) << Case.Name;
	}
}

TEST_F(Firing, ShotsReachTwoAndAHalfTimesTheirFarRangeAndAtLeast120Metres)
{
	WriteRules(R"({"guns": {"near": {"range": [10, 30], "spread": [0, 0]}, "far": {"range": [60, 120], "spread": [0, 0]}, "sidearm": {}}})");
	Soldier->Aim = FVector(-1, 0, 0);
	const struct
	{
		const TCHAR* Gun;
		double FrontX;
		bool bHit;
	} Cases[] = {
		// A far range of 30 m gives 75 m, raised to 120.
		{TEXT("near"), -11000, true},
		{TEXT("near"), -13000, false},
		// 120 m gives 300 m.
		{TEXT("far"), -29000, true},
		{TEXT("far"), -31000, false},
	};
	for (const auto& Case : Cases)
	{
		Hits.Reset();
		TargetList = {Drone(Case.FrontX)};
		Shoot(Case.Gun);
		EXPECT_EQ(Hits.Num(), Case.bHit ? 1 : 0) << Utf8(Case.Gun) << " at " << -Case.FrontX / 100.0 << " m";
	}
}

TEST_F(Firing, PelletsSpreadOverTheConeAndOwnShotsSkipTheOwnPlayer)
{
	const char* Rules = R"({"guns": {"scatter": {"class": "shotgun", "fire": "pump", "pellets": 1000000, "spread": [0.2, 0.2], "rpm": 60},
	                                 "sidearm": {"class": "pistol"}}})";
	WriteRules(Rules);
	Soldier->Aim = FVector(-1, 0, 0);
	Arsenal.OwnerId = 5;
	TargetList = {Player(-500, 5)};
	Harness.World()->ClearRecordedTraces();
	Shoot(TEXT("scatter"));
	EXPECT_TRUE(Hits.IsEmpty());

	const TArray<FTraceRecord>& Traces = Harness.World()->GetRecordedTraces();
	ASSERT_EQ(Traces.Num(), 64) << "a damaged rules file cannot make one shot endless";
	double Widest = 0.0;
	double Narrowest = 1.0;
	for (const FTraceRecord& Trace : Traces)
	{
		const FVector Direction = (Trace.End - Trace.Start).GetSafeNormal();
		// Tangent of the angle off the aim: within the cone of 0.2.
		const double Off = FMath::Sqrt(Direction.Y * Direction.Y + Direction.Z * Direction.Z) / -Direction.X;
		EXPECT_LE(Off, 0.2 + 1e-6);
		Widest = FMath::Max(Widest, Off);
		Narrowest = FMath::Min(Narrowest, Off);
	}
	EXPECT_GT(Widest, 0.15);
	EXPECT_LT(Narrowest, 0.1);
}

TEST_F(Firing, TheSpreadDependsOnlyOnTheWeaponSetsOwnSeed)
{
	WriteRules(R"({"guns": {"scatter": {"class": "shotgun", "fire": "pump", "pellets": 4, "spread": [0.2, 0.2], "rpm": 60}, "sidearm": {}}})");
	Soldier->Aim = FVector(-1, 0, 0);
	TArray<FVector> Ends[2];
	for (TArray<FVector>& Shot : Ends)
	{
		Arsenal.Random.seed(11);
		// Other users of the process-wide generator in between change nothing.
		FMath::RandInit(&Shot == &Ends[0] ? 1 : 2);
		FMath::Rand();
		Arsenal.ApplyLoadout(MakeLoadout(TEXT("scatter"), TEXT("")), false);
		Run(12);
		Harness.World()->ClearRecordedTraces();
		Arsenal.Tick(Frame, false, true, 1.0f, false, false, false, false);
		for (const FTraceRecord& Trace : Harness.World()->GetRecordedTraces())
		{
			Shot.Add(Trace.End);
		}
	}
	ASSERT_EQ(Ends[0].Num(), 4);
	EXPECT_EQ(Ends[0], Ends[1]);
	EXPECT_NE(Ends[0][0], Ends[0][1]);
}

TEST_F(Firing, RecoilKickAndSound)
{
	Arsenal.ApplyLoadout(MakeLoadout(TEXT("rifle"), TEXT("")), false);
	Arsenal.Tick(Frame, false, true, 0.0f, false, false, false, false);
	Run(8, true, false, 1.0f);
	ASSERT_EQ(Soldier->Recoils.Num(), 3);
	// Up: 0.01 x (1 + 0.07 n), times 0.85 aimed; the side leans from -0.42 to 0.78 of 0.005 x (1 + 0.1 n).
	const float Ups[] = {0.0107f, 0.0114f * 0.85f, 0.0121f * 0.85f};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_NEAR(Soldier->Recoils[Index].X, Ups[Index], 1e-6) << Index;
		const double Base = 0.005 * (1.0 + 0.1 * (Index + 1)) * (Index == 0 ? 1.0 : 0.85);
		EXPECT_GE(Soldier->Recoils[Index].Y, -0.42 * Base - 1e-7) << Index;
		EXPECT_LE(Soldier->Recoils[Index].Y, 0.78 * Base + 1e-7) << Index;
		EXPECT_EQ(Soldier->Recoils[Index].Z, 4.0);
	}
	EXPECT_FLOAT_EQ(Soldier->Poses.Kick, 1.4f) << "three kicks of 0.5 held at 1.4";
	EXPECT_EQ(Arsenal.ConsecutiveShots, 3);

	// Crouched, the up kick is smaller by 0.85.
	Run(12);
	Arsenal.Slots[0].Ammo = 3;
	Arsenal.ReloadTimer = 0.0f;
	Arsenal.AutoReloadTimer = -1.0f;
	Soldier->Recoils.Reset();
	Arsenal.Tick(Frame, false, true, 0.0f, false, false, true, false);
	ASSERT_EQ(Soldier->Recoils.Num(), 1);
	EXPECT_NEAR(Soldier->Recoils[0].X, 0.0107f * 0.85f, 1e-6);
}

TEST_F(Firing, LauncherShotsFlyAsProjectiles)
{
	Soldier->Aim = FVector(0, 1, 0);
	Shoot(TEXT("launcher"));
	EXPECT_TRUE(Fired.IsEmpty());
	ASSERT_EQ(Nades.Num(), 1);
	EXPECT_EQ(Nades[0].Kind, TEXT("gl"));
	EXPECT_EQ(Nades[0].Cook, 0.0f);
	EXPECT_EQ(Nades[0].Pid, 1);
	EXPECT_TRUE(Nades[0].Origin.Equals(FVector(0, 30, 100), 1e-4));
	EXPECT_TRUE(Nades[0].Velocity.Equals(FVector(0, 2000, 120), 1e-3));
	ASSERT_EQ(Arsenal.Projectiles.Num(), 1);
	EXPECT_TRUE(Arsenal.Projectiles[0].bLocal);
	EXPECT_EQ(Arsenal.Projectiles[0].Kind, TEXT("gl"));
}

TEST_F(Firing, EveryGunOfTheSampleRulesHitsWithItsDamageByDistanceAndHead)
{
	const char* Root = std::getenv("QIRN_ROOT");
	ASSERT_NE(Root, nullptr);
	Rules = FQIRNRulesData(FromUtf8(Root) + TEXT("/Content/QIRN/Data/rules.json"));
	ASSERT_TRUE(Rules.GetDocument().IsValid());

	// Near: a player whose body's front is 4 m ahead, nearer than every gun's near range, so each
	// pellet does the near damage, times the head factor on the head. Far: a large drone 5 m beyond
	// the far range, each pellet doing the far damage. Shots go west, through the glass.
	const struct
	{
		const TCHAR* Gun;
		float Near;
		float Head;
		double FarRange;
		float Far;
	} HitscanGuns[] = {
		{TEXT("warden"), 28.0f, 39.0f, 45, 21.0f},
		{TEXT("kodiak"), 40.0f, 60.0f, 60, 30.0f},
		{TEXT("viper"), 24.0f, 30.0f, 28, 15.0f},
		{TEXT("hornet"), 20.0f, 24.0f, 22, 13.0f},
		{TEXT("breacher"), 8 * 18.0f, 0.0f, 18, 8 * 4.0f},
		{TEXT("longshot"), 95.0f, 190.0f, 120, 80.0f},
		{TEXT("curator"), 60.0f, 108.0f, 80, 48.0f},
		{TEXT("bulwark"), 30.0f, 39.0f, 50, 24.0f},
		{TEXT("sidearm"), 26.0f, 39.0f, 30, 18.0f},
		{TEXT("magnum"), 55.0f, 88.0f, 35, 35.0f},
	};
	Soldier->Aim = FVector(-1, 0, 0);
	for (const auto& Case : HitscanGuns)
	{
		const std::string Gun = Utf8(Case.Gun);
		Hits.Reset();
		Fired.Reset();
		Soldier->Eye.Z = 100;
		TargetList = {Player(-432, 12)};
		Shoot(Case.Gun);
		EXPECT_EQ(Fired, TArray<FString>{Case.Gun});
		ASSERT_EQ(Hits.Num(), 1) << Gun;
		EXPECT_EQ(Hits[0].Damage, Case.Near) << Gun;
		EXPECT_EQ(Hits[0].Weapon, Case.Gun);
		EXPECT_FALSE(Hits[0].bHeadshot) << Gun;

		if (Case.Head > 0.0f)
		{
			Hits.Reset();
			Soldier->Eye.Z = 166;
			Shoot(Case.Gun);
			ASSERT_EQ(Hits.Num(), 1) << Gun;
			EXPECT_EQ(Hits[0].Damage, Case.Head) << Gun << " on the head";
			EXPECT_TRUE(Hits[0].bHeadshot) << Gun;
		}

		Hits.Reset();
		Soldier->Eye.Z = 100;
		FQIRNAimTarget Drone;
		Drone.Id = 30;
		Drone.Kind = 2;
		Drone.Radius = 150.0f;
		Drone.Height = 100.0f;
		Drone.Position = FVector(-(Case.FarRange + 5.0) * 100.0 - 150.0, 0, 50);
		TargetList = {Drone};
		Shoot(Case.Gun);
		ASSERT_EQ(Hits.Num(), 1) << Gun << " far";
		EXPECT_EQ(Hits[0].Damage, Case.Far) << Gun << " far";
	}

	const struct
	{
		const TCHAR* Gun;
		FVector Velocity;
	} Launchers[] = {{TEXT("launcher"), FVector(-3800, 0, 120)}, {TEXT("thumper"), FVector(-3000, 0, 120)}};
	Hits.Reset();
	for (const auto& Case : Launchers)
	{
		Nades.Reset();
		Shoot(Case.Gun);
		ASSERT_EQ(Nades.Num(), 1) << Utf8(Case.Gun);
		EXPECT_EQ(Nades[0].Kind, TEXT("gl"));
		EXPECT_TRUE(Nades[0].Velocity.Equals(Case.Velocity, 1e-3)) << Utf8(Case.Gun);
		Arsenal.ClearProjectiles();
	}
	EXPECT_TRUE(Hits.IsEmpty());
}
