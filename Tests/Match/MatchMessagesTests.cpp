#include "MatchFixture.h"

#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "JsonTestHelpers.h"
#include "QIRNGadget.h"
#include "QIRNPuppet.h"
#include "QIRNSoldier.h"

#include <functional>

namespace
{
	// A room that welcomes (id 1, team 0, bots 100 and 101 on team 1) but sends no snapshots, so
	// only the test's texts change the match.
	class MatchMessagesTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bSnapshots = false;
			UseRoom(Options);
		}

		// Gives an empty string when there is no HUD or no feed line yet, so a comparison fails
		// with readable text instead of reading past an empty array.
		FString LastFeedText() const { return Hud() && Hud()->Feed.Num() > 0 ? Hud()->Feed.Last().Text : FString(); }
	};

	// A room that never welcomes: the test sends its own welcomes.
	class MatchWelcomeTest : public MatchTest
	{
	protected:
		// The socket connects without waiting for a welcome, so a test can wait for bConnected and
		// then deliver a welcome of its own.
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.bWelcome = false;
			Options.bSnapshots = false;
			UseRoom(Options);
		}
	};

	// A room whose welcome names the Terminal map.
	class MatchTerminalTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			StandInRoom::FOptions Options;
			Options.Map = "terminal";
			Options.bSnapshots = false;
			UseRoom(Options);
		}
	};
}

// Every type of the room's catalogue, well and badly formed: each has its effect or none, and the
// match keeps running with its state sane.
TEST_F(MatchMessagesTest, EveryMessageTypeWellAndBadlyFormed)
{
	ASSERT_TRUE(EnterAndWelcome());
	// The spawn follows the welcome as a separate text. Waiting for it here matters because the
	// respawn case below expects a living player to ignore its timer.
	ASSERT_TRUE(RunUntil([this] { return Match->bAlive; })) << "the room's spawn";
	ASSERT_NE(Hud(), nullptr);
	ASSERT_EQ(Match->Players.Num(), 3);

	// Cases run in order on one match. The player count shows it: 3 at the start, 7 once ids 7 to
	// 10 have joined, still 7 after the join with a string for a player, and 5 after 7 and 9
	// leave. Moving or removing a case shifts the numbers later ones expect.
	struct FCase
	{
		const char* Text;
		// An ASSERT that fails in here returns from this function only; the loop still makes its
		// common checks and goes on to the next case.
		std::function<void()> Check;
	};
	// Type names match in any letter case, but ids must be JSON numbers: "HOST" with the string
	// "1" takes the host role away from player 1, and the number 1 gives it back.
	const FCase Cases[] = {
		{R"({"m":"no type"})", [this] { EXPECT_EQ(Match->Players.Num(), 3); }},
		{R"({"t":"ping"})", [this] { EXPECT_EQ(Match->MyId, 1); }},
		{R"({"t":"pong","tm":1})", [this] { EXPECT_EQ(Match->MyId, 1); }},
		{R"({"t":"nonsense","id":1})", [this] { EXPECT_TRUE(Match->bAlive); }},
		{R"({"t":"HOST","id":"1"})", [this] { EXPECT_FALSE(Match->bIsHost); }},
		{R"({"t":"host","id":1})", [this] { EXPECT_TRUE(Match->bIsHost); }},
		{R"({"t":"leave","id":404})", [this] { EXPECT_EQ(Match->Players.Num(), 3); }},
		{R"({"t":"spawn","id":404,"team":1})", [this] { EXPECT_EQ(Match->Players.Num(), 3); }},
		{R"({"t":"dmg","id":1e300,"hp":"x"})", [this] { EXPECT_FLOAT_EQ(Match->Hp, 100.0f); }},
		{R"({"t":"kill","killer":"a","victim":[]})",
			[this]
			{
				ASSERT_GT(Hud()->Feed.Num(), 0);
				// Neither id is a number, so no player is found: the killer's name stays empty,
				// the victim shows as a question mark, and this player, who is nobody's victim
				// here, lives on.
				EXPECT_EQ(Hud()->Feed.Last().Killer, TEXT(""));
				EXPECT_EQ(Hud()->Feed.Last().Victim, TEXT("?"));
				EXPECT_TRUE(Hud()->Feed.Last().bNoKiller);
				EXPECT_TRUE(Match->bAlive);
			}},
		{R"({"t":"score","s":[[1,2,3,4,5,6],[404,1,1,1,1,1,1],"row",[1,9,8,7,600,5,4,99]],"ts":[3]})",
			[this]
			{
				const FQIRNRemotePlayer* Me = Match->FindPlayer(1);
				// A row reads id, kills, deaths, assists, score, intruder kills, captures, so
				// [1,9,8,7,600,5,4,99] gives 9, 8, 7, 600, 5 and 4; the extra 99 is ignored. The
				// unknown id 404 and the string among the rows do no harm.
				EXPECT_EQ(Me->Kills, 9);
				EXPECT_EQ(Me->Deaths, 8);
				EXPECT_EQ(Me->Assists, 7);
				EXPECT_EQ(Me->Score, 600);
				EXPECT_EQ(Me->IntruderKills, 5);
				EXPECT_EQ(Me->Captures, 4);
				// A team list of one value is too short to be used, so the 3 is not taken as the
				// first team's score.
				EXPECT_EQ(Match->TeamScores[0], 0);
				EXPECT_EQ(Match->IntrudersLeft, 0);
			}},
		{R"({"t":"score","left":3,"time":42.5,"ts":[4,5.5,6]})",
			[this]
			{
				EXPECT_EQ(Match->IntrudersLeft, 3);
				// The next case sends no time and expects exactly 42.5 again, so TimeLeft must
				// change only when a text brings a new value.
				EXPECT_FLOAT_EQ(Match->TimeLeft, 42.5f);
				EXPECT_EQ(Match->TeamScores[0], 4);
				// The second score arrives as 5.5 and must read 6; cutting off the fraction would
				// give 5.
				EXPECT_EQ(Match->TeamScores[1], 6);
			}},
		{R"({"t":"score","s":"rows"})", [this] { EXPECT_FLOAT_EQ(Match->TimeLeft, 42.5f); }},
		{R"({"t":"snap","tm":"soon","p":[[1,0,1,2,3,0,0,0,0,100],[2],"x",[null,0,0,0,0,0,0,0,0,100]],"e":7,"f":"flags"})",
			[this]
			{
				ASSERT_GT(Match->Snapshots.Num(), 0);
				// Of the four rows only the first counts: the others are too short, not a row at
				// all, or have null for an id.
				ASSERT_EQ(Match->Snapshots.Last().Players.Num(), 1);
				// The room measures in metres with y up, the engine in centimetres with Z up, so x
				// 1, y 2, z 3 becomes X 100, Y 300, Z 200.
				EXPECT_EQ(Match->Snapshots.Last().Players[0].Position, FVector(100, 300, 200));
				EXPECT_EQ(Match->Snapshots.Last().Enemies.Num(), 0);
			}},
		{R"({"t":"stunned"})",
			[this]
			{
				// Without a time the stun lasts 3 seconds.
				EXPECT_FLOAT_EQ(Match->StunTimer, 3.0f);
				EXPECT_FLOAT_EQ(Hud()->StunDuration, 3.0f);
			}},
		{R"({"t":"stunned","time":0.05})",
			[this]
			{
				// The HUD counts its own times down from the frame that handled the message.
				EXPECT_NEAR(Hud()->StunTime, 0.05f, 0.02f);
				// The duration is never below 0.1, though the time left keeps the 0.05 that was
				// sent.
				EXPECT_FLOAT_EQ(Hud()->StunDuration, 0.1f);
			}},
		{R"({"t":"oob","s":5})", [this] { EXPECT_EQ(Hud()->OutOfBoundsSeconds, 5); }},
		{R"({"t":"oob","s":"soon"})", [this] { EXPECT_EQ(Hud()->OutOfBoundsSeconds, -1); }},
		{R"({"t":"respawn","s":9})", [this] { EXPECT_FLOAT_EQ(Match->RespawnTimer, 0.0f) << "only while dead"; }},
		{R"({"t":"xp","a":50,"w":"KILL"})",
			[this]
			{
				ASSERT_GT(Hud()->XpPopups.Num(), 0);
				EXPECT_EQ(Hud()->XpPopups.Last().Amount, 50);
				EXPECT_EQ(Hud()->XpPopups.Last().Reason, TEXT("KILL"));
			}},
		{R"({"t":"checkpoint"})",
			[this]
			{
				EXPECT_EQ(Hud()->BannerText, TEXT("CHECKPOINT REACHED"));
				EXPECT_EQ(Hud()->BannerTag, TEXT("ally"));
				EXPECT_NEAR(Hud()->BannerTime, 2.5f, 0.05f);
			}},
		{R"({"t":"obj","fresh":1,"title":"Find","text":"the vault","i":2})",
			[this]
			{
				EXPECT_EQ(Hud()->ObjectiveTitle, TEXT("Find"));
				EXPECT_EQ(Hud()->ObjectiveText, TEXT("the vault"));
				ASSERT_TRUE(Match->Mission.IsValid());
				EXPECT_EQ(Match->Mission->GetNumberField(TEXT("i")), 2.0);
			}},
		{R"({"t":"obj","retry":true})",
			[this]
			{
				// A retry without a title or text of its own gets these fixed words.
				EXPECT_EQ(Hud()->ObjectiveTitle, TEXT("CHECKPOINT"));
				EXPECT_EQ(Hud()->ObjectiveText, TEXT("Back to the last checkpoint."));
			}},
		{R"({"t":"say","id":100,"m":"hi\u0007there\nall"})", [this] { EXPECT_EQ(LastFeedText(), TEXT("Bot 1: hi there all")); }},
		{R"({"t":"say","id":404,"m":"nobody"})", [this] { EXPECT_EQ(LastFeedText(), TEXT("Bot 1: hi there all")); }},
		{R"({"t":"join","p":{"id":7,"name":"Eve","platform":"WEB","team":1,"alive":1}})", [this] { EXPECT_EQ(LastFeedText(), TEXT("Eve joined (browser)")); }},
		{R"({"t":"join","p":{"id":8,"name":"Bob"}})", [this] { EXPECT_EQ(LastFeedText(), TEXT("Bob joined")); }},
		{R"({"t":"join","p":{"id":9,"name":"Botty","platform":"app","bot":true}})",
			[this]
			{
				// The feed still ends with Bob because bots join without a line, yet the bot is
				// added to the players.
				EXPECT_EQ(LastFeedText(), TEXT("Bob joined"));
				EXPECT_NE(Match->FindPlayer(9), nullptr);
			}},
		{R"({"t":"join","p":{"id":10,"name":"A name far longer than any feed line wants","platform":"app"}})",
			[this] { EXPECT_EQ(LastFeedText(), TEXT("A name far longer than a joined (app)")); }},
		{R"({"t":"join","p":"Mallory"})", [this] { EXPECT_EQ(Match->Players.Num(), 7); }},
		{R"({"t":"leave","id":7})",
			[this]
			{
				EXPECT_EQ(LastFeedText(), TEXT("Eve left"));
				EXPECT_EQ(Match->FindPlayer(7), nullptr);
			}},
		{R"({"t":"leave","id":9})",
			[this]
			{
				EXPECT_EQ(LastFeedText(), TEXT("Eve left")) << "a bot leaves quietly";
				EXPECT_EQ(Match->FindPlayer(9), nullptr);
			}},
		{R"({"t":"spawn","id":100,"hp":3})",
			[this]
			{
				EXPECT_TRUE(Match->FindPlayer(100)->bAlive);
				// A spawn without a team keeps the one the bot had from the welcome; the next case
				// moves it to team 0.
				EXPECT_EQ(Match->FindPlayer(100)->Team, 1);
			}},
		{R"({"t":"spawn","id":100,"team":0})", [this] { EXPECT_EQ(Match->FindPlayer(100)->Team, 0); }},
		{R"({"t":"fire","id":100,"o":[0,1,0],"d":[1,0,0]})", [this] { EXPECT_EQ(Match->Players.Num(), 5); }},
		{R"({"t":"xdead","id":3})", [this] { EXPECT_EQ(Match->Entities.Num(), 0); }},
		{R"({"t":"streak","ready":["sweep",4],"n":"two"})",
			[this]
			{
				// The number in the list is dropped and the string kept, while a count that is not
				// a number becomes 0.
				EXPECT_EQ(Match->ReadyStreaks, TArray<FString>{TEXT("sweep")});
				EXPECT_EQ(Match->ReadyCount, 0);
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		ASSERT_TRUE(Deliver({Case.Text}));
		Case.Check();
		EXPECT_EQ(UQIRNMatch::GetActive(Game->World()), Match);
		// No text in the table may make the match leave, however badly formed it is.
		EXPECT_TRUE(Match->PendingError.IsEmpty());
		EXPECT_EQ(Match->MyId, 1);
	}
}

// "err" leaves with its text, cleaned of control characters and cut to a notice's length; the
// default text without "msg".
TEST_F(MatchMessagesTest, ErrorsLeaveWithTheirText)
{
	const std::string Long(200, 'x');
	// Each control character becomes one space, so the tab and the escape in the second text both
	// turn into blanks, and the 200 letters of the third are cut to 160.
	const std::pair<std::string, FString> Cases[] = {
		{R"({"t":"err"})", TEXT("The match server turned us away.")},
		{R"({"t":"Err","msg":"Room\tfull\u001b[2J"})", TEXT("Room full [2J")},
		{R"({"t":"err","msg":")" + Long + R"("})", FromUtf8(std::string(160, 'x'))},
	};
	for (const auto& [Text, Notice] : Cases)
	{
		SCOPED_TRACE(Text);
		// An error ends in the menu, so each case has to enter a match afresh.
		ASSERT_TRUE(EnterAndWelcome());
		Room->SendLater(Text, StandInRoom::FDuration(0));
		ASSERT_TRUE(RunUntil([this] { return MapName() == TEXT("L_QIRN_Menu"); }));
		EXPECT_EQ(Online->GetNotice(), Notice);
	}
}

// The first welcome sets the clock; a welcome's absent keys take their defaults; flags come with
// markers and take the snapshots' flag rows by position; a body made for this player before its
// id was known goes.
TEST_F(MatchWelcomeTest, WelcomeAppliesTheRoomsState)
{
	ASSERT_TRUE(Enter(HostedSetup()));
	ASSERT_TRUE(RunUntil([this] { return Match->bConnected; }));
	// Before the welcome: this player's own entry arrives as anybody's and gets a body.
	ASSERT_TRUE(Deliver({R"({"t":"join","p":{"id":4,"name":"ann","team":0}})"}));
	// Held weakly, so the check after the welcome can tell a destroyed body from one merely
	// dropped from the player's entry.
	TWeakObjectPtr<AQIRNPuppet> OwnBody = Match->FindPlayer(4)->Puppet;
	ASSERT_TRUE(OwnBody.IsValid());
	// Values the welcome leaves out, set so that the two outcomes can be told apart: a missing
	// state becomes live, while a missing time keeps the 77.
	Match->State = TEXT("pregame");
	Match->TimeLeft = 77.0f;
	FAudioLog::Clear();

	const double NowMs = FPlatformTime::Seconds() * 1000.0;
	ASSERT_TRUE(Deliver({R"({"t":"WELCOME","id":4,"host":4,"code":"ROOM9","tm":)" + std::to_string(static_cast<int64_t>(NowMs) + 1000000)
		+ R"(,"flags":[{"key":"A","name":"Atrium","pos":[1,0,2],"owner":0},{"key":"B"},"junk"],"players":[{"id":4,"team":1,"alive":1},{"id":5,"name":"Cy","team":0}],"mission":{"title":"Hold"}})",
		R"({"t":"snap","tm":)" + std::to_string(static_cast<int64_t>(NowMs) + 1000100) + R"(,"f":[[1,0,0.5],[0,1],[1,1,1],[1,1,1]]})"}));
	EXPECT_EQ(Match->MyId, 4);
	EXPECT_TRUE(Match->bIsHost);
	EXPECT_EQ(Match->RoomCode, TEXT("ROOM9"));
	EXPECT_EQ(Match->MyTeam, 1) << "the own player object sets the team after the welcome's -1";
	EXPECT_FLOAT_EQ(Match->TimeLeft, 77.0f);
	EXPECT_EQ(Match->IntrudersTotal, 0);
	ASSERT_TRUE(Match->Mission.IsValid());
	EXPECT_EQ(Match->Mission->GetStringField(TEXT("title")), TEXT("Hold"));
	// The welcome puts the offset at about 1000000 ms. The snapshot's time suggests 1000100, and
	// the clock moves a tenth of the way there: 1000000 + 0.1 × 100 = 1000010.
	EXPECT_NEAR(Match->ClockOffset, 1000010.0, 1.0);
	EXPECT_FALSE(OwnBody.IsValid()) << "no body for oneself";
	EXPECT_TRUE(Match->FindPlayer(4)->bIsMe);
	EXPECT_TRUE(Match->FindPlayer(5)->Puppet.IsValid());
	EXPECT_EQ(Played(TEXT("ST_MatchStart")), 1) << "a welcome without a state is live";
	EXPECT_GT(Played(TEXT("MX_Match")), 0);

	// Even the junk entry makes a flag, with an empty key. Dropping it would shift the flags after
	// it against the snapshot's rows, which are matched by position; the fourth row has no flag
	// and is ignored.
	ASSERT_EQ(Match->Flags.Num(), 3);
	EXPECT_EQ(Match->Flags[0].Key, TEXT("A"));
	EXPECT_EQ(Match->Flags[0].Name, TEXT("Atrium"));
	EXPECT_EQ(Match->Flags[0].Position, FVector(100, 200, 0));
	// The row [1,0,0.5] is owner, capturer, progress, and its owner replaces the 0 from the
	// welcome.
	EXPECT_EQ(Match->Flags[0].Owner, 1);
	EXPECT_EQ(Match->Flags[0].Capturer, 0);
	EXPECT_FLOAT_EQ(Match->Flags[0].Progress, 0.5f);
	EXPECT_EQ(Match->Flags[1].Owner, -1) << "a row of two values is skipped";
	EXPECT_EQ(Match->Flags[2].Owner, 1);
	EXPECT_EQ(Match->Flags[2].Key, TEXT(""));
	for (const FQIRNFlagPoint& Flag : Match->Flags)
	{
		EXPECT_TRUE(Flag.Marker.IsValid());
	}
	const TWeakObjectPtr<AQIRNGadget> FirstMarker = Match->Flags[0].Marker;

	// A later welcome in the pregame: the music again but no start sting; the clock stays; the
	// flags are built anew.
	FAudioLog::Clear();
	ASSERT_TRUE(Deliver({R"({"t":"welcome","id":4,"state":"pregame","team":0,"tm":5,"timeLeft":30})"}));
	EXPECT_GT(Played(TEXT("MX_Match")), 0);
	EXPECT_EQ(Played(TEXT("ST_MatchStart")), 0);
	// The second welcome's time of 5 would throw the offset far off if it were applied.
	EXPECT_NEAR(Match->ClockOffset, 1000010.0, 1.0);
	EXPECT_FLOAT_EQ(Match->TimeLeft, 30.0f);
	EXPECT_EQ(Match->Flags.Num(), 0);
	EXPECT_FALSE(FirstMarker.IsValid());
	EXPECT_FALSE(Match->bIsHost);
	EXPECT_FALSE(Match->Mission.IsValid());
	EXPECT_TRUE(RunUntil([this] { return CountOf("class") == 2; })) << "every welcome sends the class";
}

// A welcome for another map leaves the room, travels with the same code and enters again; the
// texts after it in the same batch are not handled.
TEST_F(MatchTerminalTest, WelcomeForAnotherMapTravelsAgain)
{
	ASSERT_TRUE(Enter(HostedSetup(TEXT("TERM42"))));
	// The level's name changes before its socket is welcomed, and world ready sets MyId back to
	// -1, so both must hold before the checks below.
	ASSERT_TRUE(RunUntil([this] { return MapName() == TEXT("L_QIRN_Terminal") && Match->MyId == 1; }));
	const std::vector<SiteRequest> Upgrades = Room->Upgrades();
	// One upgrade came from the first level, whose welcome named the other map, and one from the
	// level travelled to.
	ASSERT_EQ(Upgrades.size(), 2u);
	EXPECT_EQ(Upgrades[1].Path(), "/api/room/TERM42/ws");
	EXPECT_EQ(Match->RoomCode, TEXT("TERM42"));
	EXPECT_EQ(Match->Map, TEXT("terminal"));
	EXPECT_EQ(UQIRNMatch::GetActive(Game->World()), Match);

	// Another map again, with an error and a kill behind it in one batch.
	Match->Inbox = {TEXT(R"({"t":"welcome","id":1,"map":"main"})"), TEXT(R"({"t":"err","msg":"late"})"),
		TEXT(R"({"t":"kill","killer":100,"victim":1})")};
	// The kill in the batch names this player as its victim, so handling it would raise this
	// count.
	const int32 Deaths = Match->MyDeaths;
	Game->Tick(1, 0.01f);
	EXPECT_TRUE(Match->PendingError.IsEmpty());
	EXPECT_EQ(Match->MyDeaths, Deaths);
	ASSERT_TRUE(RunUntil([this] { return MapName() == TEXT("L_QIRN_FPS") && UQIRNMatch::GetActive(Game->World()) == Match; }));
	EXPECT_EQ(Online->GetNotice(), TEXT(""));
	// The room still names terminal in its welcomes, so the match may travel yet again; the wait
	// stops at the moment the third upgrade appears.
	EXPECT_TRUE(RunUntil([this] { return Room->Upgrades().size() == 3u; }));
}

// "spawn" for this player: "keep" (a JSON true or a non-zero number) changes the class in place,
// anything else teleports with full health.
TEST_F(MatchMessagesTest, SpawnChangesTheClassInPlaceOrTeleports)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_TRUE(RunUntil([this] { return Match->bAlive; }));
	// Fetched once and used for all the cases: neither a class change nor a teleport may replace
	// the soldier.
	AQIRNSoldier* Soldier = Match->GetLocalSoldier();
	ASSERT_NE(Soldier, nullptr);
	struct FCase
	{
		// Raw JSON put into the text unquoted, so the case with its own quotes sends a string and
		// the others send a number, a boolean or null.
		const char* Keep;
		bool bInPlace;
	};
	const FCase Cases[] = {{"true", true}, {"1", true}, {"0", false}, {"\"yes\"", false}, {"false", false}, {"null", false}};
	int32 Place = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Keep);
		Match->Hp = 40.0f;
		Hud()->BannerText.Empty();
		const FVector Before = Soldier->GetActorLocation();
		// Each case names a new place, so a teleport cannot be confused with staying put: the
		// third case must land at X 300, while the first two ignore the places they are sent.
		++Place;
		ASSERT_TRUE(Deliver({std::string(R"({"t":"spawn","id":1,"team":1,"c":{"name":"Heavy","primary":"breacher"},"keep":)") + Case.Keep
			+ R"(,"p":[)" + std::to_string(Place) + R"(,0,2],"yaw":1.5707963})"}));
		EXPECT_EQ(Match->Class.Name, TEXT("Heavy"));
		EXPECT_EQ(Match->Class.Primary, TEXT("breacher"));
		EXPECT_EQ(Match->MyTeam, 1);
		if (Case.bInPlace)
		{
			EXPECT_FLOAT_EQ(Match->Hp, 40.0f);
			EXPECT_EQ(Soldier->GetActorLocation().X, Before.X);
			EXPECT_EQ(Soldier->GetActorLocation().Y, Before.Y);
			EXPECT_EQ(Hud()->BannerText, TEXT("CLASS CHANGED"));
			EXPECT_NEAR(Hud()->BannerTime, 1.5f, 0.05f);
		}
		else
		{
			EXPECT_FLOAT_EQ(Match->Hp, 100.0f);
			EXPECT_NEAR(Soldier->GetActorLocation().X, Place * 100.0, 0.5);
			EXPECT_NEAR(Soldier->GetActorLocation().Y, 200.0, 0.5);
			EXPECT_NEAR(Soldier->Yaw, 1.5707963f, 1e-4f);
			EXPECT_EQ(Hud()->BannerText, TEXT(""));
			EXPECT_TRUE(Match->bAlive);
		}
		Game->Tick(1, 0.0f);
	}

	// In the pregame a class change in place shows no banner.
	Match->State = TEXT("pregame");
	Match->Inbox = {TEXT(R"({"t":"spawn","id":1,"keep":true})")};
	Game->Tick(1, 0.0f);
	EXPECT_EQ(Hud()->BannerText, TEXT(""));
}

// "restart" ends the over: counts, scores, streaks and flags start again, bots and drones go at
// once, the end screen closes and the game takes the mouse again; players and their figures stay.
TEST_F(MatchMessagesTest, RestartStartsTheMatchAgain)
{
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_TRUE(Deliver({R"({"t":"over","won":1,"ts":[5,2]})"}));
	ASSERT_TRUE(Match->bOver);
	ASSERT_TRUE(Hud()->OverData.IsValid());
	// Everything a restart must clear gets a value other than its starting one first, or the
	// checks below would pass without any reset.
	Match->MyKills = 4;
	Match->MyDeaths = 2;
	Match->MyEnemyKills = 3;
	Match->TeamScores[0] = 5;
	Match->ReadyStreaks = {TEXT("sweep")};
	Match->ReadyCount = 2;
	Match->SweepUntilMs = Match->LightsOutUntilMs = 1e12;
	// Must survive the restart, unlike this player's own counts.
	Match->FindPlayer(100)->Kills = 6;
	FQIRNFlagPoint Flag;
	Flag.Owner = 1;
	Flag.Capturer = 0;
	Flag.Progress = 0.4f;
	Flag.Marker = AQIRNGadget::SpawnFlagMarker(Game->World(), FVector::ZeroVector);
	Match->Flags.Add(Flag);
	FQIRNRemoteEnemy Bot;
	Bot.Puppet = Match->SpawnPuppet(TEXT("heavy"));
	const TWeakObjectPtr<AQIRNPuppet> BotBody = Bot.Puppet;
	Match->Enemies.Add(3, Bot);
	FQIRNRemoteEntity Drone;
	Drone.Body = AQIRNGadget::SpawnDrone(Game->World(), true, false);
	const TWeakObjectPtr<AQIRNGadget> DroneBody = Drone.Body;
	Match->Entities.Add(8, Drone);
	APlayerController* Controller = Game->World()->GetFirstPlayerController();
	ASSERT_TRUE(Controller->ShouldShowMouseCursor()) << "the end screen took the mouse";

	ASSERT_TRUE(Deliver({R"({"t":"over","won":0})"}));
	EXPECT_TRUE(Match->bWon) << "only the first over counts";
	Match->Inbox = {TEXT(R"({"t":"restart","secs":20})")};
	// A single frame of no length shows that the bodies go at once, and leaves the 20 seconds
	// measured at the end almost untouched.
	Game->Tick(1, 0.0f);
	EXPECT_EQ(Match->State, TEXT("live"));
	EXPECT_FALSE(Match->bOver);
	EXPECT_FALSE(Match->bWon);
	EXPECT_EQ(Match->MyKills + Match->MyDeaths + Match->MyEnemyKills, 0);
	EXPECT_EQ(Match->TeamScores[0], 0);
	EXPECT_EQ(Match->ReadyStreaks.Num(), 0);
	EXPECT_EQ(Match->ReadyCount, 0);
	EXPECT_EQ(Match->SweepUntilMs, 0.0);
	EXPECT_EQ(Match->LightsOutUntilMs, 0.0);
	EXPECT_EQ(Match->Flags[0].Owner, -1);
	EXPECT_EQ(Match->Flags[0].Capturer, -1);
	EXPECT_EQ(Match->Flags[0].Progress, 0.0f);
	EXPECT_TRUE(Match->Flags[0].Marker.IsValid());
	EXPECT_EQ(Match->Enemies.Num(), 0);
	EXPECT_EQ(Match->Entities.Num(), 0);
	// Emptying the maps is not enough; the actors themselves must be destroyed, which the weak
	// pointers reveal.
	EXPECT_FALSE(BotBody.IsValid());
	EXPECT_FALSE(DroneBody.IsValid());
	EXPECT_FALSE(Hud()->OverData.IsValid());
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());
	EXPECT_EQ(Match->FindPlayer(100)->Kills, 6);
	// The end is kept as a point in platform time, the moment of handling plus the 20 seconds
	// sent, not as a countdown.
	EXPECT_NEAR(Match->StateEndsAt - FPlatformTime::Seconds(), 20.0, 0.01);
}
