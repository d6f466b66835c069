#include "QIRNOnline.h"

#include "CredentialStore.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "QIRNMatch.h"
#include "ScopedTempDir.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// What a result callback received.
	struct FResult
	{
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
	};

	// The game on the menu map against the stand-in site; CommandLine() adds options, and
	// without a command-line sign-in the test signs "ann" in itself.
	class OnlineHostingTest : public ::testing::Test
	{
	protected:
		virtual FString CommandLine() const { return FString(); }

		void SetUp() override
		{
			ASSERT_FALSE(Temp.Get().IsEmpty());
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			Site.AddAccount("ann", "night shift");
			Site.AddAccount("bob", "day shift");
			ASSERT_NE(Site.Start(), 0);
			FWorldHarness::FOptions Options;
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url()) + TEXT(" ") + CommandLine();
			Options.SavedDir = Temp / TEXT("Saved");
			Game = MakeUnique<FWorldHarness>(Options);
			ASSERT_TRUE(Game->IsOpen());
			Online = UQIRNOnline::Get(Game->World());
			Match = UQIRNMatch::Get(Game->World());
			ASSERT_NE(Online, nullptr);
			ASSERT_NE(Match, nullptr);
			if (!CommandLine().Contains(TEXT("QIRNUser=")))
			{
				Online->SetSignedIn(TEXT("ann"), FromUtf8(Site.IssueToken("ann")), false);
			}
		}

		void TearDown() override
		{
			Game.Reset();
			Site.Stop();
			FCredentialStore::SetTestFolder(FString());
		}

		bool RunUntil(const std::function<bool()>& Done)
		{
			return Game->TickUntil(Done);
		}

		void RunFor(double Seconds)
		{
			const auto Until = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			RunUntil([Until] { return std::chrono::steady_clock::now() > Until; });
		}

		// Requests to paths beginning with Prefix, in order.
		std::vector<SiteRequest> RequestsUnder(const std::string& Prefix) const
		{
			std::vector<SiteRequest> Found;
			for (const SiteRequest& Each : Site.Requests())
			{
				if (Each.Path().rfind(Prefix, 0) == 0)
				{
					Found.push_back(Each);
				}
			}
			return Found;
		}

		FString MapName() const { return Game->World() ? Game->World()->GetMapName() : FString(); }

		FScopedTempDir Temp;
		StandInSite Site;
		TUniquePtr<FWorldHarness> Game;
		UQIRNOnline* Online = nullptr;
		UQIRNMatch* Match = nullptr;
	};

	FQIRNResultCallback Record(FResult& Result)
	{
		return FQIRNResultCallback::CreateLambda([&Result](bool bOk, const FString& Message)
			{
				++Result.Calls;
				Result.bOk = bOk;
				Result.Message = Message;
			});
	}
}

// A typed code keeps its letters and digits, upper-cased; anything but six of them is no code and
// asks nothing of the service.
TEST_F(OnlineHostingTest, JoinCodesAreSixLettersAndDigits)
{
	struct FCase
	{
		const TCHAR* Typed;
		const char* Path;
	};
	const FCase Cases[] = {{TEXT("  ab-c12 3 "), "/api/join/ABC123"}, {TEXT("19.21.68"), "/api/join/192168"}, {TEXT("ab-c12"), nullptr},
		{TEXT("ABCD1234"), nullptr}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Typed));
		const size_t Before = RequestsUnder("/api/join/").size();
		FResult Result;
		Online->JoinWithCode(Case.Typed, Record(Result));
		if (!Case.Path)
		{
			EXPECT_EQ(Result.Calls, 1);
			EXPECT_FALSE(Result.bOk);
			EXPECT_EQ(Result.Message, TEXT("Join codes are 6 letters and numbers."));
			RunFor(0.1);
			EXPECT_EQ(RequestsUnder("/api/join/").size(), Before);
			continue;
		}
		ASSERT_TRUE(RunUntil([&] { return Result.Calls == 1; }));
		EXPECT_FALSE(Result.bOk);
		EXPECT_EQ(Result.Message, TEXT("No game has that code."));
		ASSERT_EQ(RequestsUnder("/api/join/").size(), Before + 1);
		EXPECT_EQ(RequestsUnder("/api/join/").back().Path(), Case.Path);
	}
}

// A network address typed in place of a code (digits, dots and colons, three dots) joins that
// address directly; four dots make it a code again.
TEST_F(OnlineHostingTest, ATypedAddressJoinsThatAddress)
{
	FResult Result;
	Online->JoinWithCode(TEXT(" 10.0.0.5:7777 "), Record(Result));
	EXPECT_EQ(Result.Calls, 1);
	EXPECT_TRUE(Result.bOk);
	EXPECT_EQ(Online->GetNotice(), TEXT("Connecting to 10.0.0.5:7777..."));
	EXPECT_EQ(GEngine->GetWorldContextFromWorld(Game->World())->TravelURL, TEXT("10.0.0.5:7777?Name=ann"));

	FResult Dotted;
	Online->JoinWithCode(TEXT("1.2.3.4.5"), Record(Dotted));
	EXPECT_FALSE(Dotted.bOk);
	EXPECT_EQ(Dotted.Message, TEXT("Join codes are 6 letters and numbers."));
	RunFor(0.1);
	EXPECT_TRUE(RequestsUnder("/api/join/").empty());
}

// Another player's public room, joined by its code: the crossplay match starts with the room's
// code, mode and map, hosted by that player.
TEST_F(OnlineHostingTest, JoiningByCodeStartsTheHostsRoom)
{
	Site.Script("GET", "/api/join/ROOM42", SiteReply::Json(200, R"({"address":"cloud:ROOM42","host":"bob","mode":"dom","map":"terminal"})"));
	FResult Result;
	Online->JoinWithCode(TEXT("room42"), Record(Result));
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Terminal"); }));
	EXPECT_TRUE(Result.bOk);
	EXPECT_EQ(Match->PendingSetup.Code, TEXT("ROOM42"));
	EXPECT_EQ(Match->PendingSetup.Mode, TEXT("dom"));
	EXPECT_EQ(Match->PendingSetup.PlayerName, TEXT("bob"));
	EXPECT_FALSE(Match->PendingSetup.bHost);
	EXPECT_EQ(Online->GetNotice(), TEXT("Joining bob's crossplay game..."));
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
}

// Join info that names no room, or a room by a code that could change its address, goes nowhere
// and says why.
TEST_F(OnlineHostingTest, JoinInfoThatNamesNoRoomSaysWhy)
{
	struct FCase
	{
		const char* Info;
		const TCHAR* Notice;
	};
	const FCase Cases[] = {
		{R"({"address":"EOS:0002aabb","host":"bob"})", TEXT("Online play isn't set up in this copy of the game yet, so online games can't be joined.")},
		{R"({"address":"10.0.0.5:7777","host":"bob"})", TEXT("That game can't be joined.")},
		{R"({"host":"bob"})", TEXT("That game can't be joined.")},
		{R"({"address":"CLOUD:","host":"bob"})", TEXT("That game can't be joined.")},
		{R"({"address":"CLOUD:AB?listen","host":"bob"})", TEXT("Couldn't start that match.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Info);
		Site.Script("POST", "/api/friends/join", SiteReply::Json(200, Case.Info));
		FResult Result;
		Online->JoinFriend(TEXT("bob"), Record(Result));
		ASSERT_TRUE(RunUntil([&] { return Result.Calls == 1; }));
		EXPECT_TRUE(Result.bOk);
		EXPECT_EQ(Online->GetNotice(), Case.Notice);
		RunFor(0.1);
		EXPECT_EQ(MapName(), TEXT("L_QIRN_Menu"));
		EXPECT_FALSE(Match->bPending);
	}
	EXPECT_EQ(RequestsUnder("/api/friends/join").back().Body, R"({"name":"bob"})");
}

// Hosting from the menus asks for the room mode of the menu's mode; a refusal shows its reason.
TEST_F(OnlineHostingTest, HostingFromTheMenusAsksForTheRoomMode)
{
	Online->HostGame(TEXT("PVP"));
	EXPECT_EQ(Online->GetNotice(), TEXT("Starting a crossplay game..."));
	// The match travels and reports its world ready within one frame, so the set-up is what stays.
	ASSERT_TRUE(RunUntil([&] { return !Match->PendingSetup.Code.IsEmpty(); }));
	EXPECT_EQ(RequestsUnder("/api/host").back().Body, R"({"mode":"dm","cloud":true,"fresh":true})");
	EXPECT_EQ(Match->PendingSetup.Mode, TEXT("dm"));
	EXPECT_EQ(Online->HostJoinCode, Match->PendingSetup.Code);

	Site.Script("POST", "/api/host", SiteReply::Json(503, R"({"error":"Every room is taken."})"));
	Online->HostGame(TEXT("coop"));
	ASSERT_TRUE(RunUntil([&] { return Online->GetNotice() == TEXT("Every room is taken."); }));
	EXPECT_EQ(RequestsUnder("/api/host").back().Body, R"({"mode":"coop","cloud":true,"fresh":true})");

	// A room without a code is no room.
	Site.Script("POST", "/api/host", SiteReply::Json(200, R"({"map":"dinowing"})"));
	Online->HostCloudMatch(TEXT("tdm"), TEXT(""), true);
	ASSERT_TRUE(RunUntil([&] { return Online->GetNotice() == TEXT("Something went wrong (200). Try again."); }));
	EXPECT_EQ(RequestsUnder("/api/host").size(), 3u);
}

// A host reply that comes after the player signed out starts nothing.
TEST_F(OnlineHostingTest, AHostReplyAfterSignOutStartsNothing)
{
	Site.Script("POST", "/api/host", SiteReply::Json(200, R"({"code":"LATE42","map":"dinowing"})").After(std::chrono::milliseconds(200)));
	Online->HostCloudMatch(TEXT("tdm"), TEXT(""), false);
	Online->SignOutLocal();
	RunFor(0.5);
	EXPECT_EQ(RequestsUnder("/api/host").size(), 1u);
	EXPECT_FALSE(Match->bPending);
	EXPECT_EQ(MapName(), TEXT("L_QIRN_Menu"));
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
}

// Joining another room while hosting one tells the service that the old one is gone.
TEST_F(OnlineHostingTest, JoiningWhileHostingEndsTheHosting)
{
	Online->HostJoinCode = TEXT("OLD123");
	Online->StartCloudMatch(TEXT("ROOM42"), TEXT("dom"), TEXT(""), TEXT("bob"), false, false);
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
	ASSERT_TRUE(RunUntil([&] { return RequestsUnder("/api/host/stop").size() == 1; }));
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_FPS"); }));
	EXPECT_EQ(RequestsUnder("/api/host/stop").size(), 1u);
}

// In app-only mode hosting opens the match map as a listen server; the account name goes into the
// travel options only with the characters a name option can hold.
TEST_F(OnlineHostingTest, AppOnlyHostingOpensAListenServerUnderAPlainName)
{
	FCommandLine::Set(*(FString(FCommandLine::Get()) + TEXT(" -QIRNAppOnly")));
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Online play not set up - local network only"));
	Online->SetSignedIn(TEXT("ann?game=/Script/Engine.GameModeBase#x"), FromUtf8(Site.IssueToken("ann")), false);
	Online->HostGame(TEXT("Pvp"));
	EXPECT_EQ(Online->GetNotice(), TEXT("Online play isn't available right now - hosting for your local network only."));
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_FPS"); }));
	UWorld* World = Game->World();
	EXPECT_EQ(World->GetNetMode(), NM_ListenServer);
	EXPECT_EQ(FString(World->URL.GetOption(TEXT("Name="), TEXT(""))), TEXT("anngameScriptEngineG"));
	EXPECT_EQ(FString(World->URL.GetOption(TEXT("mode="), TEXT(""))), TEXT("pvp"));
	EXPECT_EQ(World->URL.GetOption(TEXT("game="), nullptr), nullptr);
	EXPECT_TRUE(RequestsUnder("/api/host").empty());
}

// Hosting ends at the service once the player is out of every game, and not while a match is on
// its way.
TEST_F(OnlineHostingTest, HostingEndsOutsideGames)
{
	Online->HostJoinCode = TEXT("OLD123");
	Match->bPending = true;
	RunFor(0.1);
	EXPECT_TRUE(RequestsUnder("/api/host/stop").empty());
	Match->bPending = false;
	ASSERT_TRUE(RunUntil([&] { return RequestsUnder("/api/host/stop").size() == 1; }));
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
	RunFor(0.1);
	EXPECT_EQ(RequestsUnder("/api/host/stop").size(), 1u);
}

// Signing out while hosting ends the hosting under the sign-in that started it.
TEST_F(OnlineHostingTest, SigningOutEndsTheHosting)
{
	Online->HostJoinCode = TEXT("OLD123");
	Online->SignOutLocal();
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
	ASSERT_TRUE(RunUntil([&] { return RequestsUnder("/api/host/stop").size() == 1; }));
	EXPECT_TRUE(RequestsUnder("/api/host/stop")[0].Header("Authorization").has_value());
}

TEST_F(OnlineHostingTest, StatusLineFollowsTheSignIn)
{
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Online play ready - crossplay with the browser version"));
	Online->SignOutLocal();
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Sign in to play online"));
}

namespace
{
	// One run of the game per case, as the command-line action runs once per process.
	struct FCommandLineCase
	{
		const char* Name;
		const TCHAR* Options;
		// The one request the action makes, after the sign-in.
		const char* Method;
		const char* Path;
		const char* Body;
	};

	void PrintTo(const FCommandLineCase& Case, std::ostream* Stream) { *Stream << Case.Name; }

	class OnlineCommandLineTest : public OnlineHostingTest, public ::testing::WithParamInterface<FCommandLineCase>
	{
	protected:
		FString CommandLine() const override { return FString(TEXT("-QIRNUser=ann -QIRNPass=\"night shift\" ")) + GetParam().Options; }
	};

	const FCommandLineCase CommandLineCases[] = {
		{"HostBeforeJoin", TEXT("-QIRNJoin=ABC123 -QIRNHost=PVP"), "POST", "/api/host", R"({"mode":"dm","cloud":true,"fresh":true})"},
		{"JoinBeforePublic", TEXT("-QIRNPublic=tdm -QIRNJoin=abc-123"), "GET", "/api/join/ABC123", ""},
		{"PublicMode", TEXT("-QIRNPublic=tdm -QIRNOffline=coop"), "POST", "/api/host", R"({"mode":"tdm","cloud":true,"private":false,"fresh":true})"},
		{"PublicModeAndMap", TEXT("-QIRNPublic=dom:terminal"), "POST", "/api/host", R"({"mode":"dom","map":"terminal","cloud":true,"private":false,"fresh":true})"},
		{"OfflineModeWithAMap", TEXT("-QIRNOffline=coop"), "POST", "/api/host", R"({"mode":"coop","map":"dinowing","cloud":true,"private":true,"fresh":true})"},
		{"OfflineModeAndMap", TEXT("-QIRNOffline=tdm:terminal"), "POST", "/api/host", R"({"mode":"tdm","map":"terminal","cloud":true,"private":true,"fresh":true})"},
	};
}

// The first action present runs once, after the command-line sign-in, on the menu map; back on
// the menu later it does not run again.
TEST_P(OnlineCommandLineTest, RunsTheFirstActionOnceSignedInOnTheMenu)
{
	const FCommandLineCase& Case = GetParam();
	ASSERT_TRUE(RunUntil([&] { return RequestsUnder(Case.Path).size() == 1; }));
	const std::vector<SiteRequest> All = Site.Requests();
	ASSERT_GE(All.size(), 2u);
	EXPECT_EQ(All[0].Path(), "/api/auth/login");
	const SiteRequest Action = RequestsUnder(Case.Path)[0];
	EXPECT_EQ(Action.Method, Case.Method);
	EXPECT_EQ(Action.Body, Case.Body);

	RunFor(0.3);
	Online->LeaveToMenu();
	RunFor(0.3);
	EXPECT_EQ(MapName(), TEXT("L_QIRN_Menu"));
	size_t Actions = 0;
	for (const SiteRequest& Each : Site.Requests())
	{
		Actions += Each.Path() == "/api/host" || Each.Path().rfind("/api/join/", 0) == 0 ? 1 : 0;
	}
	EXPECT_EQ(Actions, 1u);
}

INSTANTIATE_TEST_SUITE_P(Options, OnlineCommandLineTest, ::testing::ValuesIn(CommandLineCases),
	[](const ::testing::TestParamInfo<FCommandLineCase>& Info) { return std::string(Info.param.Name); });
