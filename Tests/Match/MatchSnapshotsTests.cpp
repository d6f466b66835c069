#include "MatchFixture.h"

#include "HAL/PlatformTime.h"

namespace
{
	// A room that never welcomes and sends no snapshots: the test's own texts carry the clock.
	class MatchSnapshotsTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bWelcome = false;
			Options.bSnapshots = false;
			UseRoom(Options);
		}

		bool EnterConnected() { return Enter(HostedSetup()) && RunUntil([this] { return Match->bConnected; }); }

		// The platform clock in milliseconds plus Offset, as a JSON number.
		static std::string Tm(int64_t Offset) { return std::to_string(static_cast<int64_t>(FPlatformTime::Seconds() * 1000.0) + Offset); }
	};

	FQIRNSnapPlayer Row(int32 Id, double X, float Yaw)
	{
		FQIRNSnapPlayer Player;
		Player.Id = Id;
		Player.Position = FVector(X, 0.0, 0.0);
		Player.Yaw = Yaw;
		return Player;
	}

	FQIRNSnapFrame Frame(double ServerMs, TArray<FQIRNSnapPlayer> Players)
	{
		FQIRNSnapFrame Snapshot;
		Snapshot.ServerMs = ServerMs;
		Snapshot.Players = MoveTemp(Players);
		return Snapshot;
	}
}

// The first welcome sets the offset, every snapshot blends its measurement in by a tenth, one
// without a time counts the client's own, and later welcomes leave the offset alone.
TEST_F(MatchSnapshotsTest, TheServerClockFollowsTheWelcomeAndTheSnapshots)
{
	ASSERT_TRUE(EnterConnected());
	ASSERT_TRUE(Deliver({R"({"t":"welcome","id":2,"tm":)" + Tm(1000000) + "}"}));
	EXPECT_DOUBLE_EQ(Match->ClockOffset, 1000000.0);
	EXPECT_DOUBLE_EQ(Match->ServerNowMs(), FPlatformTime::Seconds() * 1000.0 + 1000000.0);
	ASSERT_TRUE(Deliver({R"({"t":"snap","tm":)" + Tm(1000100) + "}"}));
	EXPECT_DOUBLE_EQ(Match->ClockOffset, 1000010.0);
	ASSERT_TRUE(Deliver({R"({"t":"snap"})", R"({"t":"welcome","id":2,"tm":5})"}));
	EXPECT_DOUBLE_EQ(Match->ClockOffset, 900009.0);
	ASSERT_EQ(Match->Snapshots.Num(), 2);
	EXPECT_DOUBLE_EQ(Match->Snapshots[1].ServerMs, FPlatformTime::Seconds() * 1000.0);
}

// Rows of each kind: their minimum lengths, the optional team, the wire position's axes, and
// elements that are no number, ids that are none and values too large to place.
TEST_F(MatchSnapshotsTest, RowsAreReadByKind)
{
	ASSERT_TRUE(EnterConnected());
	ASSERT_TRUE(Deliver({R"({"t":"snap","tm":100,)"
						 R"("p":[[1,7,1,2,3,0.5,-0.25,12,2,80],[2,0,0,0,0,0,0,0,0,100,2],[3,0,0,0,0,0,0,0,0,100,null],[4,0,0,0,0,0,0,0,0,100,"red"],)"
						 R"([5,0,0,0,0,0,0,0,0],["6",0,0,0,0,0,0,0,0,100],[7.4,0,"x",1e308,2,"y",0,0,0,100]],)"
						 R"("e":[[20,5,1,0,1,3.1,6,0.5],[21,1,0,0,0,0,0]],)"
						 R"("x":[[30,2,1,4,1,2,3,0.25,9],[31,0,1,4,1,2,3,0.25]]})"}));
	ASSERT_EQ(Match->Snapshots.Num(), 1);
	const FQIRNSnapFrame& Snap = Match->Snapshots[0];
	ASSERT_EQ(Snap.Players.Num(), 5);
	const FQIRNSnapPlayer& First = Snap.Players[0];
	EXPECT_EQ(First.Id, 1);
	EXPECT_EQ(First.Aux, 7);
	EXPECT_EQ(First.Position, FVector(100, 300, 200));
	EXPECT_FLOAT_EQ(First.Yaw, 0.5f);
	EXPECT_FLOAT_EQ(First.Pitch, -0.25f);
	EXPECT_EQ(First.Flags, 12);
	EXPECT_EQ(First.WeaponIndex, 2);
	EXPECT_FLOAT_EQ(First.Hp, 80.0f);
	EXPECT_EQ(First.Team, -1);
	EXPECT_EQ(Snap.Players[1].Team, 2);
	EXPECT_EQ(Snap.Players[2].Team, -1);
	EXPECT_EQ(Snap.Players[3].Team, -1);
	// Id 7.4 rounds to 7; the string and the overflowing metres place nothing.
	EXPECT_EQ(Snap.Players[4].Id, 7);
	EXPECT_EQ(Snap.Players[4].Position, FVector(0, 200, 0));
	EXPECT_FLOAT_EQ(Snap.Players[4].Yaw, 0.0f);

	ASSERT_EQ(Snap.Enemies.Num(), 1);
	EXPECT_EQ(Snap.Enemies[0].Id, 20);
	EXPECT_EQ(Snap.Enemies[0].Kind, 5);
	EXPECT_EQ(Snap.Enemies[0].Position, FVector(100, 100, 0));
	EXPECT_FLOAT_EQ(Snap.Enemies[0].Yaw, 3.1f);
	EXPECT_EQ(Snap.Enemies[0].State, 6);
	ASSERT_EQ(Snap.Entities.Num(), 1);
	EXPECT_EQ(Snap.Entities[0].Id, 30);
	EXPECT_EQ(Snap.Entities[0].Kind, 2);
	EXPECT_EQ(Snap.Entities[0].Team, 1);
	EXPECT_EQ(Snap.Entities[0].Owner, 4);
	EXPECT_EQ(Snap.Entities[0].Position, FVector(100, 300, 200));
	EXPECT_FLOAT_EQ(Snap.Entities[0].Yaw, 0.25f);
	EXPECT_EQ(Match->KillcamHistory.Num(), 1);
	EXPECT_EQ(Match->KillcamHistory[0].Players.Num(), 5);
	EXPECT_EQ(Match->KillcamHistory[0].Enemies.Num(), 0);
}

// The newest 30 snapshots stay; the killcam keeps the players of the nine seconds before the
// newest, wherever a bogus time lies, and never more than 600 frames.
TEST_F(MatchSnapshotsTest, HistoriesStayBounded)
{
	ASSERT_TRUE(EnterConnected());
	std::vector<std::string> Texts;
	for (int Index = 0; Index < 31; ++Index)
	{
		Texts.push_back(R"({"t":"snap","tm":)" + std::to_string(1000 * Index) + R"(,"p":[[1,0,0,0,0,0,0,0,0,100]]})");
	}
	ASSERT_TRUE(Deliver(Texts));
	ASSERT_EQ(Match->Snapshots.Num(), 30);
	EXPECT_DOUBLE_EQ(Match->Snapshots[0].ServerMs, 1000.0);
	EXPECT_DOUBLE_EQ(Match->Snapshots.Last().ServerMs, 30000.0);
	ASSERT_EQ(Match->KillcamHistory.Num(), 10);
	EXPECT_DOUBLE_EQ(Match->KillcamHistory[0].ServerMs, 21000.0);
	EXPECT_EQ(Match->KillcamHistory[0].Players.Num(), 1);

	// A time far ahead, then the room's clock again: the stray frame goes with the next one and
	// the trimming goes on.
	ASSERT_TRUE(Deliver({R"({"t":"snap","tm":9000000000})", R"({"t":"snap","tm":31000})", R"({"t":"snap","tm":32000})"}));
	ASSERT_EQ(Match->KillcamHistory.Num(), 2);
	EXPECT_DOUBLE_EQ(Match->KillcamHistory[0].ServerMs, 31000.0);
	EXPECT_DOUBLE_EQ(Match->KillcamHistory[1].ServerMs, 32000.0);

	// A room that stamps every snapshot alike still fills no more than 600 frames.
	Texts.assign(650, R"({"t":"snap","tm":40000})");
	ASSERT_TRUE(Deliver(Texts));
	EXPECT_EQ(Match->KillcamHistory.Num(), 600);
	EXPECT_EQ(Match->Snapshots.Num(), 30);
}

// The sampler: the bracketing pair in list order (not sorted), its clamped share, the shorter
// turn across the half turn, and only the newer frame's ids.
TEST(MatchSampler, SamplesBetweenTheBracketingFrames)
{
	TMap<int32, FQIRNSnapPlayer> Out;
	UQIRNMatch::SamplePlayers({}, 100.0, Out);
	EXPECT_EQ(Out.Num(), 0);

	const TArray<FQIRNSnapFrame> Frames = {
		Frame(100.0, {Row(1, 0.0, 3.0f), Row(2, 50.0, 0.0f)}),
		Frame(200.0, {Row(1, 100.0, -3.0f), Row(3, 70.0, 1.0f)}),
		// Out of order: only pairs next to each other in the list bracket a time.
		Frame(150.0, {Row(1, 1000.0, 0.0f)}),
	};
	struct FCase
	{
		double Time;
		double X1;
		float Yaw1;
		bool bHas2;
		bool bHas3;
	};
	const FCase Cases[] = {
		// Halfway from yaw 3 to -3 turns through pi, not through 0.
		{150.0, 50.0, UE_PI, false, true},
		{125.0, 25.0, 3.0f + 0.25f * (2.0f * UE_PI - 6.0f), false, true},
		// The first neighbouring pair around the time counts; sorted, 150 and 200 would.
		{175.0, 75.0, 3.0f + 0.75f * (2.0f * UE_PI - 6.0f), false, true},
		// After the newest: the list's first and last frames with the share clamped to 1.
		{500.0, 1000.0, 0.0f, false, false},
		// Before the oldest: the first frame's positions of the last frame's ids.
		{0.0, 0.0, 3.0f, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Time);
		UQIRNMatch::SamplePlayers(Frames, Case.Time, Out);
		ASSERT_TRUE(Out.Contains(1));
		EXPECT_NEAR(Out[1].Position.X, Case.X1, 1e-6);
		EXPECT_NEAR(Out[1].Yaw, Case.Yaw1, 1e-5);
		EXPECT_EQ(Out.Contains(2), Case.bHas2) << "an id only in the older frame is gone";
		EXPECT_EQ(Out.Contains(3), Case.bHas3);
	}
	UQIRNMatch::SamplePlayers(Frames, 150.0, Out);
	EXPECT_NEAR(Out[3].Position.X, 70.0, 1e-9) << "an id only in the newer frame stands at its newer place";

	// One frame gives its rows unchanged; two frames of one time give the newer's.
	UQIRNMatch::SamplePlayers({Frame(10.0, {Row(4, 5.0, 2.0f)})}, 900.0, Out);
	ASSERT_TRUE(Out.Contains(4));
	EXPECT_EQ(Out[4].Position.X, 5.0);
	EXPECT_EQ(Out[4].Yaw, 2.0f);
	UQIRNMatch::SamplePlayers({Frame(10.0, {Row(4, 5.0, 2.0f)}), Frame(10.0, {Row(4, 9.0, 1.0f)})}, 10.0, Out);
	EXPECT_EQ(Out[4].Position.X, 9.0);
}

// Bots and entities go through the same sampler, keeping every other field of the newer row.
TEST(MatchSampler, BotsAndEntitiesShareTheSampler)
{
	FQIRNSnapFrame Older;
	Older.ServerMs = 0.0;
	FQIRNSnapFrame Newer;
	Newer.ServerMs = 100.0;
	FQIRNSnapEnemy Bot;
	Bot.Id = 7;
	Bot.Yaw = -3.0f;
	Older.Enemies.Add(Bot);
	Bot.Position = FVector(0, 200, 0);
	Bot.Yaw = 3.0f;
	Bot.State = 6;
	Newer.Enemies.Add(Bot);
	FQIRNSnapEntity Drone;
	Drone.Id = 9;
	Drone.Owner = 2;
	Older.Entities.Add(Drone);
	Drone.Position = FVector(0, 0, 400);
	Drone.Owner = 3;
	Newer.Entities.Add(Drone);

	TMap<int32, FQIRNSnapEnemy> Bots;
	UQIRNMatch::SampleEnemies({Older, Newer}, 25.0, Bots);
	ASSERT_TRUE(Bots.Contains(7));
	EXPECT_NEAR(Bots[7].Position.Y, 50.0, 1e-6);
	EXPECT_NEAR(Bots[7].Yaw, -3.0f - 0.25f * (2.0f * UE_PI - 6.0f), 1e-5);
	EXPECT_EQ(Bots[7].State, 6);
	TMap<int32, FQIRNSnapEntity> Entities;
	UQIRNMatch::SampleEntities({Older, Newer}, 75.0, Entities);
	ASSERT_TRUE(Entities.Contains(9));
	EXPECT_NEAR(Entities[9].Position.Z, 300.0, 1e-6);
	EXPECT_EQ(Entities[9].Owner, 3);
}
