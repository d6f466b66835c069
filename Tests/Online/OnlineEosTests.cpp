#include "QIRNOnline.h"

#include "CredentialStore.h"
#include "HAL/PlatformProcess.h"
#include "Misc/TestClock.h"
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
	// The game in a fresh project whose engine configuration the test writes, against the
	// stand-in site, which hands out EOS tickets and checks them.
	class OnlineEosTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(Temp.Get().IsEmpty());
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			Site.AddAccount("ann", "night shift");
			ASSERT_NE(Site.Start(), 0);
		}

		void TearDown() override
		{
			Game.Reset();
			Site.Stop();
			FCredentialStore::SetTestFolder(FString());
		}

		// Starts the game with these EOS settings lines and signs "ann" in.
		void StartGame(const FString& EosSettings)
		{
			FWorldHarness::FOptions Options;
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url()) + TEXT(" -QIRNAppOnly");
			Options.SavedDir = Temp / TEXT("Saved");
			const FString Ini = TEXT("[/Script/OnlineSubsystemEOS.EOSSettings]\n") + EosSettings;
			Game = MakeUnique<FWorldHarness>(TMap<FString, FString>{{TEXT("L_QIRN_Menu"), FWorldHarness::SimpleMap()}, {TEXT("L_QIRN_FPS"), FWorldHarness::SimpleMap()}}, TEXT("L_QIRN_Menu"), Ini,
				Options);
			ASSERT_TRUE(Game->IsOpen());
			Online = UQIRNOnline::Get(Game->World());
			ASSERT_NE(Online, nullptr);
			Online->SetSignedIn(TEXT("ann"), FromUtf8(Site.IssueToken("ann")), false);
		}

		FString CheckUrl() const { return FromUtf8(Site.Url() + "/api/eos/check"); }

		bool RunUntil(const std::function<bool()>& Done)
		{
			return Game->TickUntil(Done);
		}

		size_t Count(const std::string& Path) const
		{
			size_t Found = 0;
			for (const SiteRequest& Each : Site.Requests())
			{
				Found += Each.Path() == Path ? 1 : 0;
			}
			return Found;
		}

		FTestClock Clock{5000.0};
		FScopedTempDir Temp;
		StandInSite Site;
		TUniquePtr<FWorldHarness> Game;
		UQIRNOnline* Online = nullptr;
	};
}

// Without a product id of more than 8 characters there is no EOS: nothing is asked of the service.
TEST_F(OnlineEosTest, WithoutAProductThereIsNoEos)
{
	StartGame(TEXT("+Artifacts=(ArtifactName=QIRN,ProductId=12345678)\nTicketCheckURL=") + CheckUrl() + TEXT("\n"));
	EXPECT_EQ(Online->EosState, EQIRNEosState::NotSetUp);
	Game->Tick(5);
	EXPECT_EQ(Count("/api/eos/ticket"), 0u);
	EXPECT_EQ(Online->GetEosProductUserId(), TEXT(""));
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Online play not set up - local network only"));
}

// With a product: a ticket from the service, the login checked with it, the product user id of
// the account, and a renewal 2400 s after the success.
TEST_F(OnlineEosTest, LogsInWithTheServicesTicketAndRenewsTheLogin)
{
	StartGame(TEXT("+Artifacts=(ArtifactName=Other)\n+Artifacts=(ArtifactName=QIRN,ClientId=x,ProductId=0a1b2c3d4e)\nTicketCheckURL=") + CheckUrl()
		+ TEXT("\n"));
	EXPECT_EQ(Online->EosState, EQIRNEosState::Connecting);
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Connecting to online play..."));
	ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Ready; }));
	EXPECT_EQ(Online->GetStatusLine(), TEXT("Online play ready"));
	const FString Puid = Online->GetEosProductUserId();
	EXPECT_EQ(Puid.Len(), 32);
	EXPECT_EQ(Count("/api/eos/ticket"), 1u);
	ASSERT_EQ(Count("/api/eos/check"), 1u);
	for (const SiteRequest& Each : Site.Requests())
	{
		if (Each.Path() == "/api/eos/ticket")
		{
			EXPECT_TRUE(Each.Header("Authorization").has_value());
		}
	}

	Clock.Advance(2399.0);
	Game->Tick(3);
	EXPECT_EQ(Count("/api/eos/ticket"), 1u);
	Clock.Advance(2.0);
	ASSERT_TRUE(RunUntil([&] { return Count("/api/eos/check") == 2 && Online->EosState == EQIRNEosState::Ready; }));
	EXPECT_EQ(Online->GetEosProductUserId(), Puid);

	// Signing out logs the user out of EOS too.
	Online->SignOut();
	EXPECT_EQ(Online->EosState, EQIRNEosState::None);
	EXPECT_EQ(Online->GetEosProductUserId(), TEXT(""));
}

// A ticket the service refuses, or one its check refuses, fails the login; the next try comes
// 60 s after the attempt.
TEST_F(OnlineEosTest, AFailedLoginIsRetriedAfterAMinute)
{
	struct FCase
	{
		const char* Name;
		std::string Path;
		SiteReply Reply;
		const TCHAR* Error;
	};
	const FCase Cases[] = {
		{"no ticket", "/api/eos/ticket", SiteReply::Json(503, R"({"error":"EOS is resting."})"), TEXT("EOS is resting.")},
		{"empty ticket", "/api/eos/ticket", SiteReply::Json(200, R"({"ticket":""})"), TEXT("Something went wrong (200). Try again.")},
		{"refused check", "/api/eos/check", SiteReply::Json(401, R"({"error":"no"})"), TEXT("EOS didn't accept the login.")},
		{"not an id", "/api/eos/check", SiteReply::Json(200, R"({"puid":"0123"})"), TEXT("EOS didn't accept the login.")},
	};
	StartGame(TEXT("+Artifacts=(ArtifactName=QIRN,ProductId=0a1b2c3d4e)\nTicketCheckURL=") + CheckUrl() + TEXT("\n"));
	ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Ready; }));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Site.ClearScripts();
		Site.Script("POST", Case.Path, Case.Reply);
		Online->LoginEos();
		ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Failed; }));
		EXPECT_EQ(Online->EosError, Case.Error);
		EXPECT_EQ(Online->GetStatusLine(), TEXT("Online play unavailable - retrying"));
		const size_t Tickets = Count("/api/eos/ticket");
		Clock.Advance(59.0);
		Game->Tick(3);
		EXPECT_EQ(Count("/api/eos/ticket"), Tickets);
		Site.ClearScripts();
		Clock.Advance(2.0);
		ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Ready; }));
		EXPECT_EQ(Count("/api/eos/ticket"), Tickets + 1);
	}
}

// The ticket goes to the checking address only over https or to this machine.
TEST_F(OnlineEosTest, TheTicketIsNotSentToAPlainAddressElsewhere)
{
	StartGame(TEXT("+Artifacts=(ArtifactName=QIRN,ProductId=0a1b2c3d4e)\nTicketCheckURL=http://eos-check.example.net/api/eos/check\n"));
	ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Failed; }));
	EXPECT_EQ(Online->EosError, TEXT("The EOS login service can't be reached safely."));
	EXPECT_EQ(Count("/api/eos/check"), 0u);
}

// With EOS ready, app-only hosting offers the game online and EOS join info is followed; before
// then, or for an address that could change the travel, the notice says why not.
TEST_F(OnlineEosTest, EosStateDecidesHostingAndJoiningOverEos)
{
	StartGame(TEXT("+Artifacts=(ArtifactName=QIRN,ProductId=0a1b2c3d4e)\nTicketCheckURL=") + CheckUrl() + TEXT("\n"));
	const auto JoinNotice = [&](const TCHAR* Address)
	{
		const TSharedPtr<FJsonObject> Info = MakeShared<FJsonObject>();
		Info->SetStringField(TEXT("address"), Address);
		Info->SetStringField(TEXT("host"), TEXT("bob"));
		Online->HandleJoinInfo(Info);
		return Online->GetNotice();
	};
	EXPECT_EQ(JoinNotice(TEXT("EOS:0002aabb:GameNetDriver:97")), TEXT("Online play isn't connected yet - try again in a few seconds."));
	ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Ready; }));
	EXPECT_EQ(JoinNotice(TEXT("EOS:0002aabb?game=/Script/Engine.GameModeBase")), TEXT("That game can't be joined."));
	EXPECT_EQ(JoinNotice(TEXT("eos:0002aabb:GameNetDriver:97")), TEXT("Joining bob's game..."));
	Game->Tick(2);

	Online->SetNotice(FString(), 0.0f);
	Online->HostGame(TEXT("coop"));
	EXPECT_EQ(Online->GetNotice(), TEXT(""));
	ASSERT_TRUE(RunUntil([&] { return Game->World() && Game->World()->GetNetMode() == NM_ListenServer; }));
	EXPECT_FALSE(Game->World()->URL.HasOption(TEXT("bUseIPSockets")));
	EXPECT_EQ(FString(Game->World()->URL.GetOption(TEXT("mode="), TEXT(""))), TEXT("coop"));
}

// A hosted listen server is registered once per world under the player's EOS product user id; a
// refused registration is not tried again in that world, and leaving the game ends the hosting.
TEST_F(OnlineEosTest, AHostedListenServerIsRegisteredOncePerWorld)
{
	StartGame(TEXT("+Artifacts=(ArtifactName=QIRN,ProductId=0a1b2c3d4e)\nTicketCheckURL=") + CheckUrl() + TEXT("\n"));
	ASSERT_TRUE(RunUntil([&] { return Online->EosState == EQIRNEosState::Ready; }));
	const FString Puid = Online->GetEosProductUserId();
	Online->HostGame(TEXT("pvp"));
	ASSERT_TRUE(RunUntil([&] { return !Online->HostJoinCode.IsEmpty(); }));
	const auto Hosts = [&]
	{
		std::vector<std::string> Bodies;
		for (const SiteRequest& Each : Site.Requests())
		{
			if (Each.Path() == "/api/host")
			{
				Bodies.push_back(Each.Body);
			}
		}
		return Bodies;
	};
	ASSERT_EQ(Hosts().size(), 1u);
	EXPECT_EQ(Hosts()[0], R"({"mode":"pvp","puid":")" + Utf8(Puid) + R"("})");
	EXPECT_EQ(Online->HostPuid, Puid);
	EXPECT_EQ(Online->HostJoinCode.Len(), 6);
	Game->Tick(5);
	EXPECT_EQ(Hosts().size(), 1u);

	// Back on the menu map the hosting ends at the service.
	Online->LeaveToMenu();
	ASSERT_TRUE(RunUntil([&] { return Count("/api/host/stop") == 1; }));
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));

	// A refused registration shows the service's answer and is not repeated in that world.
	Site.Script("POST", "/api/host", SiteReply::Json(503, R"({"error":"Hosting is paused."})"));
	Online->HostGame(TEXT("coop"));
	ASSERT_TRUE(RunUntil([&] { return Hosts().size() == 2 && !Online->bRegistering; }));
	EXPECT_EQ(Online->GetNotice(), TEXT("Hosting is paused."));
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
	Game->Tick(5);
	EXPECT_EQ(Hosts().size(), 2u);
}
