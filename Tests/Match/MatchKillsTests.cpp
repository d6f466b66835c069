#include "MatchFixture.h"

#include "HAL/PlatformTime.h"
#include "QIRNPlayerSettings.h"
#include "QIRNPuppet.h"
#include "QIRNRules.h"
#include "QIRNSoldier.h"
#include "Sound/SoundWave.h"
#include "UObject/AssetRegistry.h"

namespace
{
	// The room of MatchMessagesTest: welcome (this player 1 "you" on team 0, bots 100 "Bot 1" and
	// 101 "Bot 2" on team 1), no snapshots. Two streak voice lines exist as sounds, one of them
	// for a streak the rules do not know.
	class MatchKillsTest : public MatchTest
	{
	protected:
		TFunction<void()> BeforeInit() override
		{
			return []
			{
				for (const TCHAR* Name : {TEXT("VO_streak_sweep"), TEXT("VO_streak_bogus")})
				{
					FAssetRegistry::Register(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Name, Name), USoundWave::StaticClass());
				}
			};
		}

		void SetUp() override
		{
			MatchTest::SetUp();
			ASSERT_TRUE(EnterQuietRoomAlive()) << "the room's spawn";
			ASSERT_NE(Hud(), nullptr);
			ASSERT_TRUE(Deliver({R"({"t":"join","p":{"id":2,"name":"Ada","team":0,"alive":1}})"}));
			FAudioLog::Clear();
		}

		void TearDown() override
		{
			GQIRNKillcam = true;
			MatchTest::TearDown();
		}

		// Eleven snapshots, enough history for a killcam.
		bool FillHistory(int32 Frames = 11)
		{
			std::vector<std::string> Texts;
			for (int32 Index = 0; Index < Frames; ++Index)
			{
				Texts.push_back(R"({"t":"snap","p":[[1,0,0,0,0,0,0,0,0,100]]})");
			}
			return Deliver(Texts);
		}

		const FQIRNFeedEntry& LastKill() const { return Hud()->Feed.Last(); }
	};
}

// Damage to this player: the indicator points away from the room's direction, the hurt sound
// plays and the view flinches; healing does none of it; another player's damage sets its health.
TEST_F(MatchKillsTest, DamageGivesFeedbackOnlyWhenHealthIsLost)
{
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	const float KickBefore = Soldier->KickPitch;
	ASSERT_TRUE(Deliver({R"({"t":"dmg","id":1,"hp":70,"dir":[0,0,1]})"}));
	EXPECT_FLOAT_EQ(Match->Hp, 70.0f);
	EXPECT_FLOAT_EQ(Match->FindPlayer(1)->Hp, 70.0f);
	ASSERT_EQ(Hud()->DamageIndicators.Num(), 1);
	EXPECT_TRUE(Hud()->DamageIndicators[0].Direction.Equals(FVector(0, -1, 0), 1e-6));
	EXPECT_GT(Hud()->DamageFlash, 0.0f);
	EXPECT_EQ(Played(TEXT("SFX_Hurt")), 1);
	EXPECT_GT(Soldier->KickPitch, KickBefore);
	EXPECT_DOUBLE_EQ(Match->LastDamageMs, Match->ServerNowMs());

	ASSERT_TRUE(Deliver({R"({"t":"dmg","id":1,"hp":80,"dir":[1,0,0]})", R"({"t":"dmg","id":100,"hp":35})"}));
	EXPECT_FLOAT_EQ(Match->Hp, 80.0f);
	EXPECT_EQ(Hud()->DamageIndicators.Num(), 1);
	EXPECT_EQ(Played(TEXT("SFX_Hurt")), 1);
	EXPECT_FLOAT_EQ(Match->FindPlayer(100)->Hp, 35.0f);
	EXPECT_FLOAT_EQ(Match->Hp, 80.0f);
}

// Kills of players and bots: the feed line's names and flags, markers, counts, assists and the
// scavenger's refill.
TEST_F(MatchKillsTest, KillsReachTheFeedTheMarkersAndTheCounts)
{
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	Match->Class.Perks = {TEXT("Scavenger")};
	ASSERT_GT(Soldier->Arsenal.Slots.Num(), 0);
	Soldier->Arsenal.Slots[0].Reserve = 0;
	// Intruder 55 stands in the room's snapshot.
	ASSERT_TRUE(Deliver({R"({"t":"snap","e":[[55,0,1,0,1,0,0,0]]})"}));
	ASSERT_TRUE(Match->Enemies.Contains(55));
	const TWeakObjectPtr<AQIRNPuppet> BotBody = Match->Enemies[55].Puppet;
	ASSERT_TRUE(BotBody.IsValid());

	struct FCase
	{
		const char* Text;
		const TCHAR* Killer;
		bool bKillerAlly;
		const TCHAR* Victim;
		bool bVictimAlly;
		bool bHeadshot;
		bool bInvolvesMe;
		bool bNoKiller;
		const TCHAR* Marker;
		int32 Kills;
		int32 EnemyKills;
	};
	const FCase Cases[] = {
		{R"({"t":"kill","killer":1,"victim":100,"hs":1,"w":"warden"})", TEXT("you"), true, TEXT("Bot 1"), false, true, true, false, TEXT("headshot"), 1, 0},
		{R"({"t":"kill","killer":2,"victim":101,"w":"viper","assist":[1.2,"x",7]})", TEXT("Ada"), true, TEXT("Bot 2"), false, false, false, false,
			TEXT("assist"), 1, 0},
		{R"({"t":"kill","killer":100,"victim":2})", TEXT("Bot 1"), false, TEXT("Ada"), true, false, false, false, TEXT("assist"), 1, 0},
		{R"({"t":"kill","killer":-5,"victim":404})", TEXT("INTRUDER"), false, TEXT("?"), true, false, false, true, TEXT("assist"), 1, 0},
		{R"({"t":"kill","killer":1,"victim":55,"ek":true,"hs":0})", TEXT("you"), true, TEXT("INTRUDER"), false, false, true, false, TEXT("kill"), 1, 1},
		{R"({"t":"kill","killer":2,"victim":404,"ek":1})", TEXT("Ada"), true, TEXT("INTRUDER"), false, false, false, false, TEXT("kill"), 1, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		ASSERT_TRUE(Deliver({Case.Text}));
		const FQIRNFeedEntry& Line = LastKill();
		EXPECT_EQ(Line.Killer, Case.Killer);
		EXPECT_EQ(Line.bKillerAlly, Case.bKillerAlly);
		EXPECT_EQ(Line.Victim, Case.Victim);
		EXPECT_EQ(Line.bVictimAlly, Case.bVictimAlly);
		EXPECT_EQ(Line.bHeadshot, Case.bHeadshot);
		EXPECT_EQ(Line.bInvolvesMe, Case.bInvolvesMe);
		EXPECT_EQ(Line.bNoKiller, Case.bNoKiller);
		EXPECT_EQ(Hud()->HitMarkerKind, Case.Marker);
		EXPECT_EQ(Match->MyKills, Case.Kills);
		EXPECT_EQ(Match->MyEnemyKills, Case.EnemyKills);
		EXPECT_TRUE(Match->bAlive);
	}
	EXPECT_FALSE(Match->FindPlayer(100)->bAlive);
	ASSERT_TRUE(Match->FindPlayer(100)->Puppet.IsValid());
	EXPECT_TRUE(Match->FindPlayer(100)->Puppet->bDead);
	EXPECT_TRUE(BotBody->bDead);
	EXPECT_GT(Soldier->Arsenal.Slots[0].Reserve, 0) << "the scavenger takes a magazine from the kill";
	EXPECT_EQ(Played(TEXT("SFX_KillConfirm")) + Played(TEXT("S_QIRN_KillConfirm")), 2);
}

// This player's death: the respawn time by mode and "rs", the death card, and a killcam only with
// a known other killer, enough history and the setting on, 1.1 s later over -4.5 s to +0.8 s.
TEST_F(MatchKillsTest, OwnDeathSchedulesRespawnCardAndKillcam)
{
	struct FCase
	{
		const char* Mode;
		const char* Text;
		float Respawn;
		const TCHAR* Killer;
		const TCHAR* Cause;
		int32 History;
		bool bSetting;
		bool bKillcam;
	};
	const FCase Cases[] = {
		{"tdm", R"({"t":"kill","killer":100,"victim":1,"w":"warden"})", 4.0f, TEXT("Bot 1"), TEXT(""), 11, true, true},
		{"tdm", R"({"t":"kill","killer":100,"victim":1,"rs":0})", 4.0f, TEXT("Bot 1"), TEXT(""), 10, true, false},
		{"coop", R"({"t":"kill","killer":100,"victim":1})", 5.0f, TEXT("Bot 1"), TEXT(""), 11, false, false},
		{"dm", R"({"t":"kill","killer":1,"victim":1,"rs":2.5})", 2.5f, TEXT("you"), TEXT(""), 11, true, false},
		{"tdm", R"({"t":"kill","killer":-3,"victim":1,"w":"OOB"})", 4.0f, TEXT(""), TEXT("LEFT THE COMBAT AREA"), 11, true, false},
		{"coop", R"({"t":"kill","killer":404,"victim":1,"rs":6})", 6.0f, TEXT(""), TEXT("KILLED"), 11, true, false},
	};
	int32 Deaths = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		Match->Mode = FromUtf8(Case.Mode);
		Match->KillcamHistory.Empty();
		ASSERT_TRUE(FillHistory(Case.History));
		GQIRNKillcam = Case.bSetting;
		Match->bAlive = true;
		Match->bKillcamPending = false;
		Match->ReadyCount = 3;
		ASSERT_TRUE(Deliver({Case.Text}));
		EXPECT_EQ(Match->MyDeaths, ++Deaths);
		EXPECT_EQ(Match->MyKills, 0);
		EXPECT_FALSE(Match->bAlive);
		EXPECT_FALSE(Match->GetLocalSoldier()->bAlive);
		EXPECT_FLOAT_EQ(Match->RespawnTimer, Case.Respawn);
		EXPECT_EQ(Match->ReadyCount, 0);
		EXPECT_TRUE(Hud()->bDeathCard);
		EXPECT_EQ(Hud()->DeathKiller, Case.Killer);
		EXPECT_EQ(Hud()->DeathCause, Case.Cause);
		EXPECT_FLOAT_EQ(Hud()->RespawnSeconds, Case.Respawn);
		EXPECT_EQ(Match->bKillcamPending, Case.bKillcam);
		if (Case.bKillcam)
		{
			EXPECT_FALSE(Match->bKillcamPlaying);
			EXPECT_EQ(Match->KillcamKillerId, 100);
			EXPECT_EQ(Match->KillcamWeapon, TEXT("warden"));
			EXPECT_DOUBLE_EQ(Match->KillcamStartAt, FPlatformTime::Seconds() + 1.1);
			EXPECT_DOUBLE_EQ(Match->KillcamFromMs, Match->ServerNowMs() - 4500.0);
			EXPECT_DOUBLE_EQ(Match->KillcamToMs, Match->ServerNowMs() + 800.0);
		}
	}
	EXPECT_EQ(Played(TEXT("SFX_PlayerDown")), 6);

	// While dead the room's countdown shows; alive it changes nothing.
	ASSERT_TRUE(Deliver({R"({"t":"respawn","s":1.5})"}));
	EXPECT_FLOAT_EQ(Match->RespawnTimer, 1.5f);
	EXPECT_FLOAT_EQ(Hud()->RespawnSeconds, 1.5f);
	ASSERT_TRUE(Deliver({R"({"t":"respawn"})"}));
	EXPECT_FLOAT_EQ(Hud()->RespawnSeconds, 1.5f);
	ASSERT_TRUE(Deliver({R"({"t":"spawn","id":1})"}));
	EXPECT_TRUE(Match->bAlive);
	EXPECT_FALSE(Hud()->bDeathCard);
	EXPECT_FLOAT_EQ(Hud()->RespawnSeconds, -1.0f);
}

// Only the first "over" until a restart counts: the stings, the voice, the end screen, and the
// killcam stops.
TEST_F(MatchKillsTest, OnlyTheFirstOverCounts)
{
	ASSERT_TRUE(FillHistory());
	ASSERT_TRUE(Deliver({R"({"t":"kill","killer":100,"victim":1})"}));
	ASSERT_TRUE(Match->bKillcamPending);
	ASSERT_TRUE(Deliver({R"({"t":"over","won":1,"winner":"GUARDS"})"}));
	EXPECT_TRUE(Match->bOver);
	EXPECT_TRUE(Match->bWon);
	EXPECT_FALSE(Match->bKillcamPending);
	EXPECT_FALSE(Hud()->bKillcam);
	ASSERT_TRUE(Hud()->OverData.IsValid());
	EXPECT_EQ(Hud()->OverData->GetStringField(TEXT("winner")), TEXT("GUARDS"));
	EXPECT_EQ(Played(TEXT("ST_Victory")), 1);
	ASSERT_TRUE(Deliver({R"({"t":"over","won":0,"winner":"RAIDERS"})"}));
	EXPECT_TRUE(Match->bWon);
	EXPECT_EQ(Hud()->OverData->GetStringField(TEXT("winner")), TEXT("GUARDS"));
	EXPECT_EQ(Played(TEXT("ST_Victory")) + Played(TEXT("ST_Defeat")), 1);
	EXPECT_EQ(UQIRNMatch::GetActive(Game->World()), Match);
}

// Ready killstreaks: the count from "n", and the voice line only for a streak the rules know.
TEST_F(MatchKillsTest, ReadyStreaksNameOnlyKnownVoiceLines)
{
	ASSERT_TRUE(Deliver({R"({"t":"streak","ready":["drone","sweep"],"n":1.5})"}));
	EXPECT_EQ(Match->ReadyStreaks, (TArray<FString>{TEXT("drone"), TEXT("sweep")}));
	EXPECT_EQ(Match->ReadyCount, 2);
	EXPECT_EQ(Played(TEXT("VO_streak_sweep")), 1);
	// Voice lines keep 0.9 s apart.
	Clock.Advance(1.0);
	ASSERT_TRUE(Deliver({R"({"t":"streak","ready":["bogus"],"n":1})"}));
	EXPECT_EQ(Match->ReadyStreaks, TArray<FString>{TEXT("bogus")});
	EXPECT_EQ(Played(TEXT("VO_streak_bogus")), 0);
	Clock.Advance(1.0);
	ASSERT_TRUE(Deliver({R"({"t":"streak","ready":["sweep"]})"}));
	EXPECT_EQ(Match->ReadyCount, 1) << "without n the count stays";
	EXPECT_EQ(Played(TEXT("VO_streak_sweep")), 1);
	ASSERT_TRUE(Deliver({R"({"t":"streak","n":0})"}));
	EXPECT_EQ(Match->ReadyStreaks.Num(), 0);
	EXPECT_EQ(Match->ReadyCount, 0);
}

// The minimap: allies always, enemies that fired in the last 2.2 s, others only in a sweep and
// never with the ghost bit; bots only in co-op, by their own shot times apart from the players'.
TEST_F(MatchKillsTest, MinimapShowsWhatWasHeardOrSwept)
{
	Match->Players.Empty();
	const auto AddPlayer = [this](int32 Id, int32 Team, int32 Flags, bool bSampled)
	{
		FQIRNRemotePlayer Player;
		Player.Id = Id;
		Player.Team = Team;
		Player.bAlive = true;
		Player.bHasSample = bSampled;
		Player.SnapFlags = Flags;
		Player.Position = FVector(Id * 100.0, 0, 0);
		Player.Yaw = 0.5f;
		Match->Players.Add(Id, Player);
	};
	AddPlayer(1, 0, 0, true);
	AddPlayer(2, 0, 0, true);
	AddPlayer(0, 1, 0, true);
	AddPlayer(5, 1, 0, true);
	AddPlayer(6, 1, 64, true);
	AddPlayer(7, 1, 0, false);
	FQIRNRemoteEnemy Bot;
	Bot.Id = 0;
	Bot.Position = FVector(0, 900, 0);
	Match->Enemies.Add(0, Bot);
	const double Now = Match->ServerNowMs();
	Match->LastShotMs.Add(5, Now - 2100.0);
	Match->LastShotMs.Add(6, Now - 2100.0);
	Match->LastShotMs.Add(7, Now);
	Match->LastEnemyShotMs.Add(0, Now - 100.0);

	struct FCase
	{
		const TCHAR* Mode;
		double SweepMs;
		double LightsMs;
		TArray<double> Allies;
		TArray<double> Heard;
		TArray<double> Swept;
		bool bLightsOut;
		bool bSweep;
	};
	const FCase Cases[] = {
		{TEXT("tdm"), 0.0, 0.0, {200}, {500, 600}, {}, false, false},
		{TEXT("tdm"), Now + 1000.0, 0.0, {200}, {500, 600}, {0}, false, true},
		{TEXT("tdm"), Now + 1000.0, Now + 1000.0, {200}, {500, 600}, {}, true, false},
		{TEXT("dm"), 0.0, 0.0, {}, {500, 600}, {}, false, false},
		// Every player an ally; the bot that fired shows at its place with no facing.
		{TEXT("coop"), Now + 1000.0, 0.0, {0, 200, 500, 600}, {0}, {}, false, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Mode));
		Match->Mode = Case.Mode;
		Match->SweepUntilMs = Case.SweepMs;
		Match->LightsOutUntilMs = Case.LightsMs;
		TArray<FQIRNMinimapMarker> Allies;
		TArray<FQIRNMinimapMarker> Enemies;
		bool bLightsOut = false;
		bool bSweep = false;
		Match->GetMinimapMarkers(Allies, Enemies, bLightsOut, bSweep);
		EXPECT_EQ(bLightsOut, Case.bLightsOut);
		EXPECT_EQ(bSweep, Case.bSweep);
		TArray<double> AllyX;
		for (const FQIRNMinimapMarker& Marker : Allies)
		{
			AllyX.Add(Marker.Position.X);
		}
		TArray<double> HeardX;
		TArray<double> SweptX;
		for (const FQIRNMinimapMarker& Marker : Enemies)
		{
			(Marker.bBySweep ? SweptX : HeardX).Add(Marker.Position.X);
			EXPECT_FLOAT_EQ(Marker.Yaw, Marker.Position.Y == 900.0 ? 0.0f : 0.5f);
		}
		AllyX.Sort();
		HeardX.Sort();
		SweptX.Sort();
		EXPECT_EQ(AllyX, Case.Allies);
		EXPECT_EQ(HeardX, Case.Heard);
		EXPECT_EQ(SweptX, Case.Swept);
	}
}

// The killcam's view is the killer's eyes at the replayed moment; this player's body replays its
// own state and goes with the skip.
TEST_F(MatchKillsTest, KillcamViewAndSkip)
{
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	FQIRNSnapPlayer Killer;
	Killer.Id = 100;
	Killer.Position = FVector(100, 200, 0);
	Killer.Yaw = UE_PI / 2.0f;
	Killer.Pitch = 2.0f * UE_PI - 0.5f;
	Killer.Flags = 4;
	FQIRNSnapPlayer Me;
	Me.Id = 1;
	Me.Position = FVector(500, 0, 0);
	Me.Flags = 8;
	Me.WeaponIndex = 99;
	Match->KillcamKillerId = 100;
	Match->KillcamFrame.Add(100, Killer);
	Match->UpdateKillcamView();
	EXPECT_TRUE(Soldier->bExternalView);
	EXPECT_TRUE(Soldier->ExternalViewLocation.Equals(FVector(100, 200, 117), 1e-3));
	EXPECT_NEAR(Soldier->ExternalViewRotation.Pitch, -28.6479, 1e-3);
	EXPECT_NEAR(Soldier->ExternalViewRotation.Yaw, 90.0, 1e-3);
	EXPECT_FALSE(Match->KillcamBody.IsValid()) << "no body without this player's row";

	Match->KillcamFrame.Add(1, Me);
	Match->UpdateKillcamView();
	AQIRNPuppet* Body = Match->KillcamBody.Get();
	ASSERT_NE(Body, nullptr);
	EXPECT_FALSE(Body->IsHidden());
	EXPECT_TRUE(Body->bDead);
	EXPECT_EQ(Body->GunKind, TEXT("pistol"));
	EXPECT_NEAR(Body->GetActorLocation().X, 500.0, 1e-3);
	Match->KillcamFrame[1].Flags = 0;
	Match->UpdateKillcamView();
	EXPECT_FALSE(Body->bDead);
	EXPECT_EQ(Match->KillcamBody.Get(), Body);

	Match->bKillcamPending = Match->bKillcamPlaying = true;
	Hud()->SetKillcam(true);
	Match->SkipKillcam();
	EXPECT_FALSE(Match->bKillcamPending);
	EXPECT_FALSE(Match->bKillcamPlaying);
	EXPECT_FALSE(Hud()->bKillcam);
	EXPECT_TRUE(Body->IsHidden());
	EXPECT_FALSE(Soldier->bExternalView);
}

namespace
{
	// The room plays its short match: damage and kills both ways, then the over at 6.5 s.
	class MatchTimelineTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bTimeline = true;
			UseRoom(Options);
		}
	};
}

// The room answers the class with a spawn in that class and a hit with the target's damage, and
// at 0 health with the kill and the scores.
TEST_F(MatchKillsTest, TheRoomAnswersClassAndHits)
{
	EXPECT_EQ(Match->Class.Secondary, TEXT("sidearm"));
	FQIRNLoadout Scout;
	Scout.Name = TEXT("Scout");
	Scout.Secondary = TEXT("magnum");
	Match->SendClass(Scout, 1);
	ASSERT_TRUE(RunUntil([this] { return Match->Class.Name == TEXT("Scout"); }));
	EXPECT_EQ(Match->Class.Secondary, TEXT("magnum"));

	FQIRNAimTarget Bot;
	Bot.Id = 100;
	Match->SendHit(Bot, 60.4f, false, TEXT("magnum"), FVector::ZeroVector, false, FString());
	ASSERT_TRUE(RunUntil([this] { return Match->FindPlayer(100)->Hp == 40.0f; }));
	Match->SendHit(Bot, 45.0f, true, TEXT("magnum"), FVector::ZeroVector, false, FString());
	ASSERT_TRUE(RunUntil([this] { return Match->MyKills == 1 && Match->FindPlayer(1)->Kills == 1; }));
	EXPECT_FALSE(Match->FindPlayer(100)->bAlive);
	EXPECT_EQ(Hud()->Feed.Last().Weapon, QIRNRules::GetWeaponDisplayName(TEXT("magnum")));
	EXPECT_TRUE(Hud()->Feed.Last().bHeadshot);
	EXPECT_EQ(Match->TeamScores[0], 1);
	EXPECT_EQ(Room->Record(), std::vector<std::string>{"kill 1 100 magnum"});
	// The bot is back two seconds later.
	ASSERT_TRUE(RunUntil([this] { return Match->FindPlayer(100)->bAlive; }));
	EXPECT_FLOAT_EQ(Match->FindPlayer(100)->Hp, 100.0f);
}

// A whole short match: the room's damage and kills reach the HUD and the counts, this player dies
// and comes back, the over ends it, and the host's restart starts it again.
TEST_F(MatchTimelineTest, AWholeMatchAndItsRestart)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_NE(Hud(), nullptr);
	ASSERT_TRUE(RunUntil([this] { return Match->MyDeaths == 1; }));
	EXPECT_FALSE(Match->bAlive);
	EXPECT_TRUE(Hud()->bDeathCard);
	EXPECT_EQ(Hud()->DeathKiller, TEXT("Bot 2"));
	// The room's 2 s, counting down while dead.
	EXPECT_LE(Match->RespawnTimer, 2.0f);
	EXPECT_GT(Match->RespawnTimer, 1.5f);
	EXPECT_GE(Hud()->DamageIndicators.Num(), 1);
	ASSERT_TRUE(RunUntil([this] { return Match->bOver; }));
	EXPECT_TRUE(Match->bWon);
	EXPECT_TRUE(Match->bAlive) << "the room's spawn came before the end";
	EXPECT_EQ(Match->MyKills, 2);
	EXPECT_EQ(Match->MyDeaths, 1);
	EXPECT_EQ(Match->TeamScores[0], 2);
	EXPECT_EQ(Match->TeamScores[1], 1);
	EXPECT_EQ(Match->FindPlayer(1)->Kills, 2);
	EXPECT_EQ(Match->FindPlayer(101)->Deaths, 1);
	ASSERT_TRUE(Hud()->OverData.IsValid());
	EXPECT_EQ(Room->Record(), (std::vector<std::string>{"kill 1 100 warden", "kill 101 1 warden", "kill 1 101 warden", "over won 1 2-1"}));
	EXPECT_GT(CountOf("st"), 20u);

	Match->SendRestart();
	ASSERT_TRUE(RunUntil([this] { return !Match->bOver; }));
	EXPECT_EQ(Match->MyKills, 0);
	ASSERT_TRUE(RunUntil([this] { return Match->TeamScores[0] == 0 && Match->FindPlayer(1)->Kills == 0; }));
	EXPECT_FALSE(Hud()->OverData.IsValid());
	EXPECT_EQ(Room->Record().back(), "restart");
}
