// The match frame with -QIRNWatchBots. The switch is read once per process, so these suites are
// an executable of their own.
#include "MatchFixture.h"

#include "Misc/CommandLine.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"

namespace
{
	// This player 1 at the room's spawn, on the command line with -QIRNWatchBots, in a room that
	// sends no snapshots of its own and has the given number of bots.
	class MatchWatchBotsTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bSnapshots = false;
			Options.Bots = Bots();
			UseRoom(Options);
			ASSERT_TRUE(EnterAndWelcome());
			ASSERT_TRUE(RunUntil([this] { return Match->bAlive; })) << "the room's spawn";
			Soldier = Match->GetLocalSoldier();
			ASSERT_NE(Soldier, nullptr);
		}

		TFunction<void()> BeforeInit() override
		{
			return [] { FCommandLine::Append(TEXT(" -QIRNWatchBots")); };
		}

		virtual int Bots() const { return 0; }

		bool Snap(const std::string& Rows)
		{
			return Deliver({R"({"t":"snap","tm":)" + std::to_string(static_cast<int64_t>(Match->ServerNowMs())) + "," + Rows + "}"});
		}

		AQIRNSoldier* Soldier = nullptr;
	};

	class MatchWatchThreeBotsTest : public MatchWatchBotsTest
	{
	protected:
		int Bots() const override { return 3; }
	};
}

// The view follows the nearest living other player with a body, from 260 cm ahead of it, 120 cm
// to its right and 150 cm up, looking at a point 120 cm above its feet; a dead player is passed
// over, and when nobody is left the view stays where it was.
TEST_F(MatchWatchThreeBotsTest, TheViewFollowsTheNearestLivingOtherPlayer)
{
	ASSERT_NE(Match->FindPlayer(102), nullptr);
	struct FCase
	{
		const char* Rows;
		FVector Camera;
		double Yaw;
		double Pitch;
	};
	// Bots 100, 101 and 102 at 10 m, 5 m and 30 m from this player's spawn; 8 is the dead bit.
	const FCase Cases[] = {
		{R"("p":[[100,0,10,0,0,0,0,0,0,100],[101,0,5,0,0,0,0,8,0,0],[102,0,30,0,0,0,0,0,0,100]])", FVector(1260, 120, 150), -155.224859, -5.980749},
		{R"("p":[[100,0,10,0,0,1.5707963,0,0,0,100],[101,0,5,0,0,0,0,8,0,0],[102,0,30,0,0,0,0,0,0,100]])", FVector(880, 260, 150), -65.224859, -5.980749},
		{R"("p":[[100,0,10,0,0,0,0,8,0,0],[101,0,5,0,0,0,0,8,0,0],[102,0,30,0,0,0,0,0,0,100]])", FVector(3260, 120, 150), -155.224859, -5.980749},
		{R"("p":[[100,0,10,0,0,0,0,8,0,0],[101,0,5,0,0,0,0,8,0,0],[102,0,30,0,0,0,0,8,0,0]])", FVector(3260, 120, 150), -155.224859, -5.980749},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Rows);
		ASSERT_TRUE(Snap(Case.Rows));
		Game->Tick(1, 0.01f);
		EXPECT_TRUE(Soldier->bExternalView);
		EXPECT_TRUE(Soldier->ExternalViewLocation.Equals(Case.Camera, 1e-3)) << Utf8(*Soldier->ExternalViewLocation.ToString());
		EXPECT_NEAR(Soldier->ExternalViewRotation.Yaw, Case.Yaw, 1e-3);
		EXPECT_NEAR(Soldier->ExternalViewRotation.Pitch, Case.Pitch, 1e-3);
	}
}

// With nobody else alive with a body the view stays this player's own.
TEST_F(MatchWatchBotsTest, NobodyToWatchLeavesTheOwnView)
{
	ASSERT_TRUE(Deliver({R"({"t":"join","p":{"id":100,"name":"Bot 1","team":1,"alive":0,"bot":1}})"}));
	ASSERT_NE(Match->FindPlayer(100), nullptr);
	ASSERT_TRUE(Match->FindPlayer(100)->Puppet.IsValid());
	Game->Tick(5, 0.01f);
	EXPECT_FALSE(Soldier->bExternalView);
}
