#include "MatchFixture.h"

#include "QIRNPuppet.h"

namespace
{
	// The room plays a timeline of its own: a pregame, a player joining who paces and shoots, a bot
	// stopped 8 m ahead, a bot's shot, damage, a kill for this player and its death with a 1 s respawn.
	class MatchPlayedTimelineTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.Timeline =
				"0    state pregame 2\n"
				"100  join 2 1 Rook\n"
				"100  stand 101 8 -2\n"
				"2000 state live 300\n"
				"2100 shot 100 1 warden miss\n"
				"2100 shot 2 1 warden hit\n"
				"2100 damage 1 2 25\n"
				"2400 kill 1 2 warden\n"
				"2600 kill 100 1 warden 1\n";
			UseRoom(Options);
		}

		// The gun sounds started at a place in the world, as the shots of others are.
		static int32 ShotsHeard()
		{
			int32 Count = 0;
			for (const FAudioLogEntry& Entry : FAudioLog::GetEntries())
			{
				Count += Entry.Event == EAudioLogEvent::Started && !Entry.b2D && Entry.AssetPath.Contains(TEXT("_Fire_")) ? 1 : 0;
			}
			return Count;
		}

		// The first words of the room's record of the game, without their times.
		std::vector<std::string> GameChanges() const
		{
			std::vector<std::string> Words;
			for (const std::string& Line : Room->GameRecord())
			{
				Words.push_back(Line.substr(0, Line.find(' ')));
			}
			return Words;
		}
	};
}

// The game goes through the room's phases, takes the joining player in with a body that walks
// where the snapshots put it, hears both shots where the shooters stand, takes the damage, the
// kill and its own death, and its state messages show it dying and coming back; its hit reports
// reach the room's record.
TEST_F(MatchPlayedTimelineTest, TheGameAnswersThePlayedMatch)
{
	ASSERT_TRUE(EnterAndWelcome());
	EXPECT_EQ(Match->State, TEXT("pregame")) << "the welcome carries the phase of the first step";
	FAudioLog::Clear();
	ASSERT_TRUE(RunUntil([this]
	{
		const FQIRNRemotePlayer* Rook = Match->FindPlayer(2);
		return Rook && Rook->bHasSample && Rook->Puppet.IsValid();
	}));
	const FQIRNRemotePlayer* Rook = Match->FindPlayer(2);
	EXPECT_EQ(Rook->Name, TEXT("Rook"));
	EXPECT_EQ(Rook->Team, 1);
	EXPECT_FALSE(Rook->bBot);
	EXPECT_NEAR(Rook->Position.Y, 300.0, 0.5) << "it paces 3 m to the side";
	EXPECT_EQ(Hud()->Feed.Last().Text, TEXT("Rook joined (browser)"));
	// The stopped bot stands where the timeline put it instead of walking its circle.
	ASSERT_TRUE(RunUntil([this]
	{
		const FQIRNRemotePlayer* Bot = Match->FindPlayer(101);
		return Bot && Bot->bHasSample && FMath::Abs(Bot->Position.X - 800.0) < 0.5 && FMath::Abs(Bot->Position.Y + 200.0) < 0.5;
	}));

	ASSERT_TRUE(RunUntil([this] { return Match->State == TEXT("live"); }));
	EXPECT_EQ(Played(TEXT("ST_MatchStart")), 1);
	ASSERT_TRUE(RunUntil([this] { return Match->MyDeaths == 1; }));
	EXPECT_EQ(ShotsHeard(), 2);
	EXPECT_EQ(Played(TEXT("SFX_Hurt")), 1);
	EXPECT_EQ(Played(TEXT("SFX_PlayerDown")), 1);
	EXPECT_EQ(Match->MyKills, 1);
	EXPECT_EQ(Match->FindPlayer(2)->Deaths, 1);
	EXPECT_EQ(Hud()->DeathKiller, TEXT("Bot 1"));
	// The timeline's 1 s, counting down while dead.
	EXPECT_LE(Match->RespawnTimer, 1.0f);
	EXPECT_GT(Match->RespawnTimer, 0.9f);
	EXPECT_TRUE(Match->bKillcamPending) << "a bot's kill after two seconds of history";

	// It joins dead, the room's first spawn brings it in, it dies and comes back.
	ASSERT_TRUE(RunUntil([this] { return Match->bAlive && Room->GameRecord().size() == 4; })) << ::testing::PrintToString(Room->GameRecord());
	EXPECT_EQ(GameChanges(), (std::vector<std::string>{"dead", "alive", "dead", "alive"}));
	FQIRNAimTarget Bot;
	Bot.Id = 101;
	Match->SendHit(Bot, 60.4f, false, TEXT("magnum"), FVector::ZeroVector, false, FString());
	ASSERT_TRUE(RunUntil([this] { return Room->GameRecord().size() == 5; }));
	EXPECT_EQ(Room->GameRecord().back(), "hit p 101 60 magnum");
	EXPECT_EQ(Room->Record(), (std::vector<std::string>{"kill 1 2 warden", "kill 100 1 warden"}));
}
