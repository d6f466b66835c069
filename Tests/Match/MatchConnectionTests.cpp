#include "MatchFixture.h"

#include "CoreTickerPump.h"

#include "Dom/JsonObject.h"

namespace
{
	using MatchConnectionTest = MatchTest;

	// A room that completes the upgrade but never says a word.
	class SilentRoomTest : public MatchTest
	{
	protected:
		void SetUp() override
		{
			MatchTest::SetUp();
			Room->SetSilent(true);
		}
	};

}

// The room's address follows the site's scheme, host, port and path, and the token goes only
// over wss or to this machine.
TEST(MatchAddress, RoomAddressAndTokenRule)
{
	struct FCase
	{
		const TCHAR* Site;
		const TCHAR* Code;
		const TCHAR* Address;
		bool bToken;
	};
	const FCase Cases[] = {
		{TEXT("https://play.example.net"), TEXT("ABC123"), TEXT("wss://play.example.net/api/room/ABC123/ws?platform=app&v=3"), true},
		{TEXT("HTTPS://Play.Example.net:8443/game"), TEXT("K9_x-2"), TEXT("wss://Play.Example.net:8443/game/api/room/K9_x-2/ws?platform=app&v=3"), true},
		{TEXT("http://127.0.0.1:8080"), TEXT("ABC123"), TEXT("ws://127.0.0.1:8080/api/room/ABC123/ws?platform=app&v=3"), true},
		{TEXT("Http://localhost:9000"), TEXT("ABC123"), TEXT("ws://localhost:9000/api/room/ABC123/ws?platform=app&v=3"), true},
		{TEXT("http://[::1]:9000"), TEXT("ABC123"), TEXT("ws://[::1]:9000/api/room/ABC123/ws?platform=app&v=3"), true},
		{TEXT("http://play.example.net"), TEXT("ABC123"), TEXT("ws://play.example.net/api/room/ABC123/ws?platform=app&v=3"), false},
		{TEXT("http://10.0.0.5:8080"), TEXT("ABC123"), TEXT("ws://10.0.0.5:8080/api/room/ABC123/ws?platform=app&v=3"), false},
		{TEXT("https://play.example.net"), TEXT("ABC?v=2"), TEXT(""), false},
		{TEXT("https://play.example.net"), TEXT("../me"), TEXT(""), false},
		{TEXT("https://play.example.net"), TEXT(""), TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Site));
		const FString Address = UQIRNMatch::RoomAddress(Case.Site, Case.Code);
		EXPECT_EQ(Address, Case.Address);
		EXPECT_EQ(UQIRNMatch::MayCarryToken(Address), Case.bToken);
	}
}

// Signed out, the upgrade still goes to this machine with an empty bearer.
TEST_F(MatchConnectionTest, SignedOutTheUpgradeCarriesAnEmptyBearer)
{
	Online->SignOutLocal();
	ASSERT_TRUE(EnterAndWelcome());
	ASSERT_EQ(Room->Upgrades().size(), 1u);
	const std::optional<std::string> Header = Room->Upgrades()[0].Header("Authorization");
	ASSERT_TRUE(Header.has_value());
	EXPECT_EQ(Header->substr(0, 6), "Bearer");
	EXPECT_EQ(Header->find_first_not_of(' ', 6), std::string::npos);
}

// How the room ends the match decides what the player reads on the way to the menu; the first
// reason wins, and a room's "err" replaces a close seen in the same frame.
TEST_F(MatchConnectionTest, WhatTheRoomDidIsWhatThePlayerReads)
{
	struct FCase
	{
		const char* Name;
		std::function<void(StandInSite&)> Act;
		const TCHAR* Notice;
	};
	const FCase Cases[] = {
		{"close with a reason", [](StandInSite& S) { S.CloseSockets(4000, "The host closed the room."); }, TEXT("The host closed the room.")},
		{"drop", [](StandInSite& S) { S.DropSockets(); }, TEXT("Lost the connection to the match.")},
		{"normal close", [](StandInSite& S) { S.CloseSockets(1000, ""); }, TEXT("The match ended.")},
		{"err then close", [](StandInSite& S) { S.SendText(R"({"t":"err","msg":"Kicked by the host."})"); S.CloseSockets(1000, ""); },
			TEXT("Kicked by the host.")},
		{"err without text", [](StandInSite& S) { S.SendText(R"({"t":"ERR"})"); }, TEXT("The match server turned us away.")},
		{"err a while later", [this](StandInSite&) { Room->SendLater(R"({"t":"err","msg":"Round over."})", StandInRoom::FDuration(300)); },
			TEXT("Round over.")},
		{"err in answer to a ping", [this](StandInSite&) { Room->AnswerWith("ping", R"({"t":"err","msg":"Too many pings."})"); },
			TEXT("Too many pings.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(EnterAndWelcome());
		Case.Act(Site);
		ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
		EXPECT_FALSE(Match->World.IsValid());
		EXPECT_EQ(Online->GetNotice(), Case.Notice);
		// The room's socket has ended before the next match opens another.
		ASSERT_TRUE(RunUntil([&] { return Site.OpenSocketCount() == 0; }));
	}
}

// A refused upgrade is a connection error; no ping goes out on a socket that never opened.
TEST_F(MatchConnectionTest, ARefusedUpgradeIsAConnectionError)
{
	Site.Script("GET", "/api/room/*", SiteReply::Json(403, R"({"error":"full"})"));
	ASSERT_TRUE(Enter(HostedSetup()));
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
	EXPECT_EQ(Online->GetNotice(), TEXT("Couldn't reach the match server - check your connection."));
	EXPECT_EQ(CountOf("ping"), 0u);
	EXPECT_EQ(Site.OpenSocketCount(), 0u);
}

// Pings go every 2 s of frame time while connected, the first on the first frame after opening.
TEST_F(MatchConnectionTest, PingsEveryTwoSecondsOfFrameTime)
{
	ASSERT_TRUE(EnterAndWelcome());
	// Frames of 1/16 s until one pings and sets the timer back to 2 s; from there 31 frames stay
	// quiet and the 32nd pings. Between frames only the sockets are serviced.
	ASSERT_TRUE(RunUntil([&] { return Match->PingTimer == 2.0; }, 0.0625f));
	ASSERT_TRUE(PumpCoreTickerUntil([&] { return CountOf("ping") >= 1; }));
	PumpCoreTickerFor(0.1);
	const size_t Pinged = CountOf("ping");
	Game->Tick(31, 0.0625f);
	PumpCoreTickerFor(0.2);
	EXPECT_EQ(CountOf("ping"), Pinged);
	Game->Tick(1, 0.0625f);
	EXPECT_TRUE(PumpCoreTickerUntil([&] { return CountOf("ping") == Pinged + 1; }));
}

// Connected and silent for more than 12 s: the player leaves, unless the match is over.
TEST_F(SilentRoomTest, TwelveSilentSecondsLeaveUnlessTheMatchIsOver)
{
	for (const bool bOver : {true, false})
	{
		SCOPED_TRACE(bOver ? "over" : "playing");
		ASSERT_TRUE(Enter(HostedSetup()));
		ASSERT_TRUE(RunUntil([&] { return Match->bConnected; }));
		Match->bOver = bOver;
		Clock.Advance(11.9);
		Game->Tick(3);
		EXPECT_TRUE(Match->World.IsValid());
		Clock.Advance(0.2);
		Game->Tick(3);
		if (bOver)
		{
			EXPECT_TRUE(Match->World.IsValid());
			Match->LeaveMatch(FString());
		}
		else
		{
			EXPECT_FALSE(Match->World.IsValid());
			EXPECT_EQ(Online->GetNotice(), TEXT("Lost the connection to the match."));
		}
		ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
	}
}

// An upgrade the room never finishes: the match waits for it until 15 s have passed. The socket's
// own handshake limit is as long and reports first, so its text is the one shown.
TEST_F(MatchConnectionTest, AStalledUpgradeLeavesAfterFifteenSeconds)
{
	Site.Script("GET", "/api/room/*", SiteReply::Json(101, "").After(std::chrono::seconds(30)));
	ASSERT_TRUE(Enter(HostedSetup()));
	RunFor(0.2);
	Clock.Advance(14.9);
	Game->Tick(3);
	EXPECT_TRUE(Match->World.IsValid());
	EXPECT_EQ(Match->PendingError, TEXT(""));
	EXPECT_FALSE(Match->bConnected);
	Clock.Advance(0.2);
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
	EXPECT_EQ(Online->GetNotice(), TEXT("Couldn't reach the match server - check your connection."));
}

// Nothing goes out while the socket is closed, and a caller is told so.
TEST_F(MatchConnectionTest, SendingWhileClosedReportsFailure)
{
	const TSharedRef<FJsonObject> Message = MakeShared<FJsonObject>();
	Message->SetStringField(TEXT("t"), TEXT("restart"));
	EXPECT_FALSE(Match->SendJson(Message));
	ASSERT_TRUE(EnterAndWelcome());
	EXPECT_TRUE(Match->SendJson(Message));
	ASSERT_TRUE(RunUntil([&] { return CountOf("restart") == 1; }));
	Match->LeaveMatch(FString());
	EXPECT_FALSE(Match->SendJson(Message));
}

// Texts that are no JSON object are dropped without a word and do not count as heard.
TEST_F(SilentRoomTest, TextsThatAreNoObjectAreIgnored)
{
	ASSERT_TRUE(Enter(HostedSetup()));
	ASSERT_TRUE(RunUntil([&] { return Match->bConnected; }));
	const double Heard = Match->LastRecvTime;
	Clock.Advance(5.0);
	Site.SendText("not json");
	Site.SendText("[1,2,3]");
	RunFor(0.3);
	EXPECT_EQ(Match->LastRecvTime, Heard);
	EXPECT_TRUE(Match->World.IsValid());
	Site.SendText(R"({"t":"welcome","id":4})");
	ASSERT_TRUE(RunUntil([&] { return Match->MyId == 4; }));
	EXPECT_EQ(Match->LastRecvTime, 1005.0);
}
