#include "QIRNOnline.h"

#include "CredentialStore.h"
#include "HAL/PlatformProcess.h"
#include "ScopedProxyEnvironment.h"
#include "ScopedTempDir.h"
#include "SilentLoopbackListener.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace
{
	// The game against the stand-in site, with its own settings, credential store and command
	// line: how the account client's requests travel.
	class OnlineTransportTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(Temp.Get().IsEmpty());
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			Site.AddAccount("ann", "s3cret pass");
			ASSERT_NE(Site.Start(), 0);
			FWorldHarness::FOptions Options;
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url());
			Options.SavedDir = Temp / TEXT("Saved");
			Game = MakeUnique<FWorldHarness>(Options);
			Online = UQIRNOnline::Get(Game->World());
			ASSERT_NE(Online, nullptr);
		}

		void TearDown() override
		{
			Game.Reset();
			Site.Stop();
			FCredentialStore::SetTestFolder(FString());
		}

		// Runs engine frames until Done; false after ten seconds of real time.
		bool RunUntil(const std::function<bool()>& Done)
		{
			return Game->TickUntil(Done);
		}

		FScopedTempDir Temp;
		StandInSite Site;
		TUniquePtr<FWorldHarness> Game;
		UQIRNOnline* Online = nullptr;
	};
}

// The password goes straight to this machine: a proxy named by the environment sees nothing.
TEST_F(OnlineTransportTest, SignInToThisMachineGoesDirectWhateverProxyIsSet)
{
	FSilentLoopbackListener Proxy;
	ASSERT_NE(Proxy.GetPort(), 0);
	const FScopedProxyEnvironment Environment(Proxy.GetPort());
	const std::string Port = std::to_string(Site.GetPort());
	for (const std::string& Url : {Site.Url(), "http://localhost:" + Port, "http://LocalHost:" + Port})
	{
		Online->SiteUrl = FromUtf8(Url);
		const size_t Before = Site.Requests().size();
		bool bDone = false;
		bool bOk = false;
		Online->SignIn(TEXT("ann"), TEXT("s3cret pass"), false, FQIRNResultCallback::CreateLambda([&](bool bSignedIn, const FString&)
		{
			bDone = true;
			bOk = bSignedIn;
		}));
		ASSERT_TRUE(RunUntil([&]() { return bDone; })) << Url;
		EXPECT_TRUE(bOk) << Url;
		ASSERT_EQ(Site.Requests().size(), Before + 1) << Url;
		EXPECT_EQ(Site.Requests().back().Path(), "/api/auth/login");
	}
	EXPECT_EQ(Proxy.TakeConnections(), 0u);
}

// A reply past 4 MiB is not read: the handler sees its status and no JSON.
TEST_F(OnlineTransportTest, RepliesPastFourMiBAreNotRead)
{
	struct FCase
	{
		size_t PaddingBytes;
		bool bJson;
	};
	const FCase Cases[] = {
		{4 * 1024 * 1024 - 100, true},
		{4 * 1024 * 1024 + 1, false},
		{12 * 1024 * 1024, false},
	};
	for (const FCase& Case : Cases)
	{
		Site.Script("GET", "/api/friends", SiteReply::Json(200, "{\"pad\":\"" + std::string(Case.PaddingBytes, 'p') + "\"}"));
		int32 Calls = 0;
		int32 Code = -1;
		TSharedPtr<FJsonObject> Json;
		Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, FQIRNRequestHandler::CreateLambda([&](int32 InCode, TSharedPtr<FJsonObject> InJson)
		{
			++Calls;
			Code = InCode;
			Json = InJson;
		}), false);
		ASSERT_TRUE(RunUntil([&]() { return Calls > 0; })) << Case.PaddingBytes;
		EXPECT_EQ(Code, 200) << Case.PaddingBytes;
		EXPECT_EQ(Json.IsValid(), Case.bJson) << Case.PaddingBytes;
	}
}
