#include "QIRNOnline.h"

#include "CoreTickerPump.h"
#include "CredentialStore.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HttpModule.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/TestClock.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"
#include "StandInSite.h"
#include "UnusedLoopbackPort.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
	using std::chrono::milliseconds;

	const TCHAR* const SignedOutNotice = TEXT("You were signed out. Please sign in again.");
	// Expected wherever the code is 0: a refused connection, a dropped or garbled reply, and an
	// address refused before sending.
	const TCHAR* const CannotReach = TEXT("Can't reach the Vantorel servers. Check your internet connection.");

	// What a request handler received.
	struct FSiteReply
	{
		// Counted rather than flagged, so a test can tell a handler that has not run yet from one
		// that ran once or twice.
		int32 Calls = 0;
		// Code 0 is a real outcome (no usable reply), so -1 marks a handler that has not run.
		int32 Code = -1;
		// Stays null when the body is not a JSON object, even if the status is 200.
		TSharedPtr<FJsonObject> Json;
	};

	// What a result callback received.
	struct FResult
	{
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
	};

	// A game against the stand-in site: its own settings, credential store and command line.
	class OnlineTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A failed assertion here skips the test body, but TearDown still runs, so it has to
			// cope with a game and site that were not started.
			ASSERT_FALSE(Temp.Get().IsEmpty());
			ASSERT_NE(std::getenv("QIRN_ROOT"), nullptr);
			// The player's settings as the game will read them, for tests that write them first.
			FPaths::SetProjectSavedDir(Temp / TEXT("Saved"));
			// The saved folder has to be set before this call, because the settings are looked up
			// under it.
			FConfigCacheIni::InitializeConfigSystem();
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			// Logins that a test does not script are answered from this account, so they need
			// exactly this name and password.
			Site.AddAccount("ann", "s3cret pass");
			ASSERT_NE(Site.Start(), 0);
		}

		void TearDown() override
		{
			// The game goes first, while its site, settings folder and credential folder are still
			// the ones it was started with.
			StopGame();
			Site.Stop();
			// These settings belong to the process, not to the fixture, and would otherwise carry
			// over into the next test.
			FHttpModule::Get().SetCACertificatePem(FString());
			FCredentialStore::SetTestFolder(FString());
			FPaths::SetProjectSavedDir(FString());
		}

		// Starts the game as the executable does, on the project's default map, with the site on
		// the command line and Options after it.
		UQIRNOnline* StartGame(const FString& Options = FString())
		{
			// The added slash is dropped again by the game, which is why SiteUrl can be compared
			// with Site.Url() directly. The space after it separates the address from Options.
			return StartGameWith(TEXT("-QIRNSite=") + FromUtf8(Site.Url()) + TEXT("/ ") + Options);
		}

		// Starts the game with exactly CommandLine; BeforeInit runs after the configuration is read.
		UQIRNOnline* StartGameWith(const FString& CommandLine, TFunction<void()> BeforeInit = nullptr)
		{
			FWorldHarness::FOptions Options;
			Options.CommandLine = CommandLine;
			Options.SavedDir = Temp / TEXT("Saved");
			Options.BeforeInit = MoveTemp(BeforeInit);
			// If a game were still running, the new one would be built before the old one is
			// destroyed, so a test that starts several calls StopGame between them.
			Game = MakeUnique<FWorldHarness>(Options);
			return UQIRNOnline::Get(Game->World());
		}

		void StopGame() { Game.Reset(); }

		// Runs engine frames of Step seconds on the test clock, with a short real pause between
		// them, until Done; false after ten seconds of real time.
		bool RunUntil(const std::function<bool()>& Done, float Step = 0.01f)
		{
			// The limit is in real time because a Step of 0 leaves the test clock still. With a
			// larger Step, waiting also uses up engine time: 100 passes at 0.01 move the clock by
			// one second, which matters to tests that measure timeouts.
			const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
			// Checked before the first frame, so a condition that already holds runs no frame and
			// moves no time.
			while (!Done())
			{
				if (std::chrono::steady_clock::now() > Deadline)
				{
					return false;
				}
				Frame(Step);
				// Gives the site real time to answer and keeps the loop from spinning.
				FPlatformProcess::Sleep(0.002f);
			}
			return true;
		}

		// Runs frames covering Seconds of engine time.
		void RunFor(double Seconds, float Step = 0.1f)
		{
			const double End = Clock.GetSeconds() + Seconds;
			// Half a step of slack absorbs rounding in the summed steps. RunFor(0.5) with steps of
			// 0.1 runs a fifth frame at 0.4 (0.45 is below 0.5) and stops at 0.5 (0.55 is not);
			// without the slack a sum just under 0.5 would run a sixth.
			while (Clock.GetSeconds() + Step * 0.5 < End)
			{
				Frame(Step);
			}
		}

		// Runs frames without moving the test clock for Seconds of real time.
		void RunRealFor(double Seconds)
		{
			const auto End = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
			while (std::chrono::steady_clock::now() < End)
			{
				// A zero step still ticks the game, so replies are handled while engine timers
				// stand still.
				Frame(0.0f);
				FPlatformProcess::Sleep(0.002f);
			}
		}

		void Frame(float Step)
		{
			// The clock moves before the tick, so code run in this frame already sees the new
			// time. Once the game is stopped, a frame just moves the clock.
			Clock.Advance(Step);
			if (Game)
			{
				Game->Tick(1, Step);
			}
		}

		FQIRNRequestHandler Record(FSiteReply& Reply)
		{
			// The handler holds a reference to Reply, so Reply must still exist whenever the
			// handler can run.
			return FQIRNRequestHandler::CreateLambda([&Reply](int32 Code, TSharedPtr<FJsonObject> Json)
			{
				++Reply.Calls;
				Reply.Code = Code;
				Reply.Json = Json;
			});
		}

		FQIRNResultCallback Record(FResult& Result)
		{
			// Result is held by reference here too and must outlive the callback.
			return FQIRNResultCallback::CreateLambda([&Result](bool bOk, const FString& Message)
			{
				++Result.Calls;
				Result.bOk = bOk;
				Result.Message = Message;
			});
		}

		FString StoredToken() const
		{
			FString Stored;
			// A missing entry and an empty one both come back as an empty string, so an empty
			// result means that no token is remembered.
			return FCredentialStore::Read(TEXT("AccountToken"), Stored) ? Stored : FString();
		}

		FString SettingsPath() const
		{
			return Temp / TEXT("Saved/Config/GameUserSettings.ini");
		}

		std::string SettingsText() const
		{
			// Reads the file, not the configuration in memory, so it shows what has really been
			// written out.
			FString Text;
			FFileHelper::LoadFileToString(Text, *SettingsPath());
			return Utf8(Text);
		}

		// Requests the site received for Path, in order.
		std::vector<SiteRequest> RequestsTo(const std::string& Path) const
		{
			// While signed in the game also polls the site by itself, so counting by path is
			// steadier than counting all requests.
			std::vector<SiteRequest> Found;
			for (const SiteRequest& Request : Site.Requests())
			{
				if (Request.Path() == Path)
				{
					Found.push_back(Request);
				}
			}
			return Found;
		}

		// Members are destroyed in reverse order, so the folder outlives the clock, the site and
		// the game declared after it.
		FScopedTempDir Temp;
		FTestClock Clock{1000.0};
		StandInSite Site;
		// Null before the game is started and after StopGame.
		TUniquePtr<FWorldHarness> Game;
	};
}

TEST_F(OnlineTest, RequestsCarryTheirHeadersInOrder)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	EXPECT_EQ(Utf8(Online->SiteUrl), Site.Url());
	// Setting the field leaves the account state alone, unlike SetSignedIn, whose polls would
	// upset the exact request counts below.
	Online->Token = TEXT("tok-123");
	Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"ann"})"));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, "{}"));

	struct FCase
	{
		const TCHAR* Verb;
		const TCHAR* Path;
		bool bBody;
		bool bAuth;
		std::vector<std::string> Headers;  // without Host and Content-Length
		const char* Body;
	};
	// The last row posts without a body, which shows that Content-Type follows the body and not
	// the verb.
	const FCase Cases[] = {
		{TEXT("GET"), TEXT("/api/me"), false, true, {"Accept", "User-Agent", "Authorization"}, ""},
		{TEXT("GET"), TEXT("/api/me"), false, false, {"Accept", "User-Agent"}, ""},
		{TEXT("POST"), TEXT("/api/presence"), true, true, {"Accept", "User-Agent", "Authorization", "Content-Type"}, R"({"activity":"menu","hosting":false})"},
		{TEXT("POST"), TEXT("/api/presence"), true, false, {"Accept", "User-Agent", "Content-Type"}, R"({"activity":"menu","hosting":false})"},
		{TEXT("POST"), TEXT("/api/presence"), false, true, {"Accept", "User-Agent", "Authorization"}, ""},
	};
	for (const FCase& Case : Cases)
	{
		const size_t Before = Site.Requests().size();
		// Stays null for rows without a body; Request then sends an empty one.
		TSharedPtr<FJsonObject> Body;
		if (Case.bBody)
		{
			Body = MakeShared<FJsonObject>();
			Body->SetStringField(TEXT("activity"), TEXT("menu"));
			Body->SetBoolField(TEXT("hosting"), false);
		}
		FSiteReply Reply;
		Online->Request(Case.Verb, Case.Path, Body, Record(Reply), Case.bAuth);
		ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; }));
		EXPECT_EQ(Reply.Code, 200);
		// Guards the back() below as well: the last request is this row's only if exactly one was
		// added.
		ASSERT_EQ(Site.Requests().size(), Before + 1);
		const SiteRequest Sent = Site.Requests().back();
		std::vector<std::string> Names = Sent.HeaderNames();
		// Host and Content-Length are left out of the comparison; the names that remain are
		// compared as a list, so their order counts too.
		std::erase_if(Names, [](const std::string& Name)
		{
			return EqualsIgnoreCase(Name, "Host") || EqualsIgnoreCase(Name, "Content-Length");
		});
		EXPECT_EQ(Names, Case.Headers) << Utf8(Case.Verb) << Case.bBody << Case.bAuth;
		EXPECT_EQ(Sent.Method, Utf8(Case.Verb));
		EXPECT_EQ(Sent.Header("Accept").value_or(""), "application/json");
		EXPECT_EQ(Sent.Header("User-Agent").value_or(""), "QIRN-Vantorel-Game/1.1");
		// A missing header reads as an empty string here, so the rows without authorization expect
		// "".
		EXPECT_EQ(Sent.Header("Authorization").value_or(""), Case.bAuth ? "Bearer tok-123" : "");
		EXPECT_EQ(Sent.Header("Content-Type").value_or(""), Case.bBody ? "application/json" : "");
		EXPECT_EQ(Sent.Body, Case.Body);
	}

	// A bearer request without a token carries no Authorization.
	Online->Token.Empty();
	FSiteReply Reply;
	Online->Request(TEXT("GET"), TEXT("/api/me"), nullptr, Record(Reply), true);
	ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; }));
	EXPECT_FALSE(Site.Requests().back().Header("Authorization").has_value());
}

TEST_F(OnlineTest, RepliesGiveCodesJsonAndErrorTexts)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	struct FCase
	{
		const char* Name;
		SiteReply Reply;
		int32 Code;
		bool bJson;
		const TCHAR* Error;
	};
	// Error is what ErrorText makes of the reply, even for success codes. A non-empty text under
	// "error" is used as it is; anything else gives the general sentence with the code, so 503
	// with the number 7 there reads "Something went wrong (503). Try again." A JSON array counts
	// as no JSON, since the handler takes an object. A connection that yields no valid HTTP reply
	// gives code 0.
	const FCase Cases[] = {
		{"ok", SiteReply::Json(200, R"({"name":"ann"})"), 200, true, TEXT("Something went wrong (200). Try again.")},
		{"created", SiteReply::Json(201, R"({"token":"t"})"), 201, true, TEXT("Something went wrong (201). Try again.")},
		{"rejected", SiteReply::Json(401, R"({"error":"Wrong name or password."})"), 401, true, TEXT("Wrong name or password.")},
		{"server error", SiteReply::Json(500, R"({"error":"Boom"})"), 500, true, TEXT("Boom")},
		{"empty error", SiteReply::Json(500, R"({"error":""})"), 500, true, TEXT("Something went wrong (500). Try again.")},
		{"error not a text", SiteReply::Json(503, R"({"error":7})"), 503, true, TEXT("Something went wrong (503). Try again.")},
		{"html", SiteReply::Json(502, "<html>bad gateway</html>").WithHeader("Content-Type", "text/html"), 502, false, TEXT("Something went wrong (502). Try again.")},
		{"array", SiteReply::Json(200, R"([{"error":"x"}])"), 200, false, TEXT("Something went wrong (200). Try again.")},
		{"empty body", SiteReply::Json(500, ""), 500, false, TEXT("Something went wrong (500). Try again.")},
		{"dropped", SiteReply::Dropped(), 0, false, CannotReach},
		{"garbage", SiteReply::GarbageBytes("\x01\x02 not http\r\n\r\n"), 0, false, CannotReach},
	};
	for (const FCase& Case : Cases)
	{
		// Fixed, not queued: libcurl makes a dropped request again on a fresh connection.
		Site.Script("POST", "/api/auth/login", Case.Reply);
		// Fresh for each row, so that waiting for a call cannot be satisfied by the previous one.
		FSiteReply Reply;
		Online->Request(TEXT("POST"), TEXT("/api/auth/login"), nullptr, Record(Reply), false);
		ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; })) << Case.Name;
		EXPECT_EQ(Reply.Code, Case.Code) << Case.Name;
		EXPECT_EQ(Reply.Json.IsValid(), Case.bJson) << Case.Name;
		EXPECT_EQ(Utf8(UQIRNOnline::ErrorText(Reply.Code, Reply.Json)), Utf8(Case.Error)) << Case.Name;
	}
}

TEST_F(OnlineTest, UnreachableOrMissingSiteGivesCodeZero)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);

	// Nothing listens on this port, so the connection is refused. A loopback address is needed
	// because plain http to another host is turned away before any connection is tried.
	Online->SiteUrl = FString::Printf(TEXT("http://127.0.0.1:%d"), static_cast<int32>(UnusedLoopbackPort()));
	FSiteReply Refused;
	Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, Record(Refused), true);
	// A request that is really attempted reports later, from a frame, and not from inside Request.
	EXPECT_EQ(Refused.Calls, 0);
	ASSERT_TRUE(RunUntil([&]() { return Refused.Calls > 0; }));
	EXPECT_EQ(Refused.Code, 0);
	EXPECT_FALSE(Refused.Json.IsValid());
	EXPECT_EQ(Utf8(UQIRNOnline::ErrorText(Refused.Code, Refused.Json)), Utf8(CannotReach));

	// Without a site the handler runs before Request returns.
	Online->SiteUrl.Empty();
	FSiteReply NoSite;
	Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, Record(NoSite), true);
	EXPECT_EQ(NoSite.Calls, 1);
	EXPECT_EQ(NoSite.Code, 0);
	EXPECT_FALSE(NoSite.Json.IsValid());
	// Runs on to show that the handler is not called a second time.
	RunFor(0.5);
	EXPECT_EQ(NoSite.Calls, 1);
}

TEST_F(OnlineTest, RequestTimesOutAfterFifteenSecondsOfEngineTime)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// A minute of real delay is far beyond RunUntil's ten seconds, so the game's own timeout is
	// what ends this request.
	Site.Script("GET", "/api/friends", SiteReply::Json(200, "{}").After(milliseconds(60000)));
	FSiteReply Reply;
	Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, Record(Reply), true);
	// The zero step holds engine time still until the site has the request, so none of the fifteen
	// seconds is used up while connecting.
	ASSERT_TRUE(RunUntil([&]() { return Site.Requests().size() == 1; }, 0.0f));

	// Jumps to 14.9 s, then runs real frames so that a timeout firing too early would show. The
	// next 0.2 s brings the total to 15.1 s, just past the limit.
	Clock.Advance(14.9);
	RunRealFor(0.2);
	EXPECT_EQ(Reply.Calls, 0);
	Clock.Advance(0.2);
	ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; }, 0.0f));
	EXPECT_EQ(Reply.Code, 0);
	EXPECT_FALSE(Reply.Json.IsValid());
}

TEST_F(OnlineTest, RejectedTokenSignsThePlayerOut)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	Online->SetSignedIn(TEXT("ann"), TEXT("tok-old"), true);
	ASSERT_EQ(Utf8(StoredToken()), "tok-old");
	int32 Changes = 0;
	Online->OnChanged.AddLambda([&Changes]() { ++Changes; });

	// A 401 outside /api/auth/ while signed in: cleared, notice, then the handler sees the 401.
	Site.Script("GET", "/api/friends", SiteReply::Json(401, R"({"error":"Sign in again."})"));
	FSiteReply Reply;
	// A value the sign-out does not produce, so finding SignedOut later proves that the handler
	// ran and saw it.
	EQIRNAccountState StateInHandler = EQIRNAccountState::Initial;
	Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, FQIRNRequestHandler::CreateLambda([&](int32 Code, TSharedPtr<FJsonObject> Json)
	{
		// Read inside the handler to fix the order: the player is already signed out when the
		// caller learns of the 401.
		StateInHandler = Online->AccountState;
		Record(Reply).Execute(Code, Json);
	}), true);
	ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; }));
	EXPECT_EQ(Reply.Code, 401);
	EXPECT_EQ(StateInHandler, EQIRNAccountState::SignedOut);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	EXPECT_TRUE(Online->Token.IsEmpty());
	EXPECT_TRUE(Online->AccountName.IsEmpty());
	EXPECT_EQ(Utf8(Online->GetNotice()), Utf8(SignedOutNotice));
	EXPECT_GT(Changes, 0);
	EXPECT_TRUE(StoredToken().IsEmpty());
	// The key stays in the settings with its value emptied, while the token itself appears nowhere
	// in the file.
	EXPECT_NE(SettingsText().find("AccountToken="), std::string::npos);
	EXPECT_EQ(SettingsText().find("tok-old"), std::string::npos);

	// The notice stays 10 s.
	RunFor(9.9);
	EXPECT_EQ(Utf8(Online->GetNotice()), Utf8(SignedOutNotice));
	RunFor(0.3);
	EXPECT_TRUE(Online->GetNotice().IsEmpty());

	// A 401 to /api/auth/ never signs out.
	Site.Script("GET", "/api/friends", SiteReply::Json(200, "{}"));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, "{}"));
	Online->SetSignedIn(TEXT("ann"), TEXT("tok-new"), true);
	Site.Script("POST", "/api/auth/login", SiteReply::Json(401, R"({"error":"Wrong name or password."})"));
	FSiteReply Login;
	Online->Request(TEXT("POST"), TEXT("/api/auth/login"), nullptr, Record(Login), false);
	ASSERT_TRUE(RunUntil([&]() { return Login.Calls > 0; }));
	EXPECT_EQ(Login.Code, 401);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->Token), "tok-new");
}

TEST_F(OnlineTest, LateRejectionDoesNotSignOutALaterSignIn)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// The sign-ins' own polls are answered, so that only the late rejection could sign out.
	Site.Script("GET", "/api/friends", SiteReply::Json(200, "{}"));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, "{}"));
	Online->SetSignedIn(TEXT("ann"), TEXT("tok-a"), true);
	// The delay leaves time to change the sign-in while this reply is still on its way.
	Site.Script("POST", "/api/host/stop", SiteReply::Json(401, "{}").After(milliseconds(300)));
	FSiteReply Reply;
	Online->Request(TEXT("POST"), TEXT("/api/host/stop"), nullptr, Record(Reply), true);
	// Looks for the path instead of a count, because the sign-in's polls reach the site as well.
	ASSERT_TRUE(RunUntil([&]() {
		const std::vector<SiteRequest> Seen = Site.Requests();
		return std::any_of(Seen.begin(), Seen.end(), [](const SiteRequest& Each) { return Each.Path() == "/api/host/stop"; });
	}));

	// Signed out and in again (the web page hands over a new sign-in) while the reply is on its way.
	Online->SignOutLocal();
	Online->SetSignedIn(TEXT("bob"), TEXT("tok-b"), true);
	ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; }));
	// The caller still gets its 401. It belongs to a request made with tok-a, so the sign-in
	// holding tok-b is left alone and no notice appears.
	EXPECT_EQ(Reply.Code, 401);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->Token), "tok-b");
	EXPECT_EQ(Utf8(Online->AccountName), "bob");
	EXPECT_TRUE(Online->GetNotice().IsEmpty());
	EXPECT_EQ(Utf8(StoredToken()), "tok-b");
}

TEST_F(OnlineTest, SignInAndAccountCreationStoreTheToken)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	ASSERT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	// The label is cut to 60 characters as a whole: "Game on " takes 8, which leaves 52 for the
	// computer's name.
	const std::string Label = Utf8(FString::Printf(TEXT("Game on %s"), FPlatformProcess::ComputerName()).Left(60));

	struct FCase
	{
		bool bCreate;
		const char* Path;
		SiteReply Reply;
		const char* Token;
		const char* Name;
	};
	const FCase Cases[] = {
		{false, "/api/auth/login", SiteReply::Json(200, R"({"token":"tok-login","name":"Ann"})"), "tok-login", "Ann"},
		{true, "/api/auth/register", SiteReply::Json(201, R"({"token":"tok-made","name":"ann"})"), "tok-made", "ann"},
		// Without a name in the reply the name typed is kept.
		{false, "/api/auth/login", SiteReply::Json(200, R"({"token":"tok-noname"})"), "tok-noname", "ann"},
	};
	for (const FCase& Case : Cases)
	{
		// Queued, so each reply serves one request; two rows use the login path and need different
		// answers.
		Site.Enqueue("POST", Case.Path, Case.Reply);
		FResult Result;
		// The name is trimmed of spaces and tabs, but the password is sent exactly as typed, since
		// its spaces may be part of it. The body expected below shows both.
		Online->SignIn(TEXT("  ann \t"), TEXT(" s3cret pass "), Case.bCreate, Record(Result));
		// The state changes inside SignIn, before any reply.
		EXPECT_EQ(Online->AccountState, EQIRNAccountState::SigningIn);
		ASSERT_TRUE(RunUntil([&]() { return Result.Calls > 0; })) << Case.Path;
		EXPECT_TRUE(Result.bOk) << Case.Path;
		EXPECT_TRUE(Result.Message.IsEmpty());
		EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
		EXPECT_EQ(Utf8(Online->Token), Case.Token);
		EXPECT_EQ(Utf8(Online->AccountName), Case.Name);
		EXPECT_EQ(Utf8(StoredToken()), Case.Token);

		// Taken before another frame runs, because a poll of the new sign-in could otherwise
		// become the last request.
		const SiteRequest Sent = Site.Requests().back();
		EXPECT_EQ(Sent.Method, "POST");
		EXPECT_EQ(Sent.Path(), Case.Path);
		EXPECT_FALSE(Sent.Header("Authorization").has_value());
		EXPECT_EQ(Sent.Body, R"({"name":"ann","password":" s3cret pass ","client":"game","label":")" + Label + "\"}");
	}
	// Neither the token nor the password reaches the settings file.
	const std::string Settings = SettingsText();
	for (const char* Secret : {"tok-login", "tok-made", "tok-noname", "s3cret"})
	{
		EXPECT_EQ(Settings.find(Secret), std::string::npos) << Secret;
	}
}

TEST_F(OnlineTest, FailedSignInKeepsTheEarlierSignInAndStoresNothing)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	Online->SetSignedIn(TEXT("ann"), TEXT("tok-kept"), true);

	struct FCase
	{
		SiteReply Reply;
		const TCHAR* Message;
	};
	// A success code is not enough: a reply of 200 or 201 with a missing or empty token fails too,
	// with the general text for its code.
	const FCase Cases[] = {
		{SiteReply::Json(401, R"({"error":"Wrong name or password."})"), TEXT("Wrong name or password.")},
		{SiteReply::Json(200, R"({"name":"ann"})"), TEXT("Something went wrong (200). Try again.")},
		{SiteReply::Json(201, R"({"token":"","name":"ann"})"), TEXT("Something went wrong (201). Try again.")},
		{SiteReply::Json(409, R"({"error":"That name is taken."})"), TEXT("That name is taken.")},
		{SiteReply::Json(500, "oops"), TEXT("Something went wrong (500). Try again.")},
		{SiteReply::Dropped(), CannotReach},
	};
	for (const FCase& Case : Cases)
	{
		Site.Script("POST", "/api/auth/register", Case.Reply);
		FResult Result;
		Online->SignIn(TEXT("ann"), TEXT("pw"), true, Record(Result));
		ASSERT_TRUE(RunUntil([&]() { return Result.Calls > 0; })) << Utf8(Case.Message);
		EXPECT_FALSE(Result.bOk);
		EXPECT_EQ(Utf8(Result.Message), Utf8(Case.Message));
		// A failure leaves the state at SignedOut, yet the earlier token and name stay in memory
		// and the stored token is untouched. The reason goes to the callback and not to the notice
		// line.
		EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
		EXPECT_EQ(Utf8(Online->Token), "tok-kept");
		EXPECT_EQ(Utf8(Online->AccountName), "ann");
		EXPECT_EQ(Utf8(StoredToken()), "tok-kept");
		EXPECT_TRUE(Online->GetNotice().IsEmpty());
	}
}

TEST_F(OnlineTest, SignOutEndsTheSignInAtTheService)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	FResult Result;
	// No reply is scripted, so the site checks the account added in SetUp and issues a token of
	// its own.
	Online->SignIn(TEXT("ann"), TEXT("s3cret pass"), false, Record(Result));
	ASSERT_TRUE(RunUntil([&]() { return Result.Calls > 0; }));
	ASSERT_TRUE(Result.bOk);
	// Copied now, because SignOut empties the field and the logout request is compared with it
	// afterwards.
	const std::string Token = Utf8(Online->Token);

	Online->SignOut();
	// The local sign-out is complete when SignOut returns; the site hears of it later, in a
	// request that still carries the old token.
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	EXPECT_TRUE(Online->Token.IsEmpty());
	EXPECT_TRUE(StoredToken().IsEmpty());
	ASSERT_TRUE(RunUntil([&]() { return RequestsTo("/api/auth/logout").size() == 1; }));
	const SiteRequest Logout = RequestsTo("/api/auth/logout")[0];
	EXPECT_EQ(Logout.Method, "POST");
	EXPECT_EQ(Logout.Header("Authorization").value_or(""), "Bearer " + Token);
	EXPECT_TRUE(Logout.Body.empty());
	EXPECT_FALSE(Logout.Header("Content-Type").has_value());

	// Signed out already: nothing more to tell the service.
	Online->SignOut();
	// Real time, so that a second logout would have had the chance to arrive.
	RunRealFor(0.2);
	EXPECT_EQ(RequestsTo("/api/auth/logout").size(), 1u);
}

TEST_F(OnlineTest, RememberedSignInIsConfirmedAtStart)
{
	const std::string Token = Site.IssueToken("ann");
	// Written before the game starts, because the stored token is read at start.
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), FromUtf8(Token)));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// A remembered token is not taken at its word: the state stays at SigningIn until the site has
	// confirmed it through /api/me.
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SigningIn);
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState != EQIRNAccountState::SigningIn; }));
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	EXPECT_EQ(Utf8(Online->Token), Token);
	ASSERT_EQ(RequestsTo("/api/me").size(), 1u);
	EXPECT_EQ(RequestsTo("/api/me")[0].Header("Authorization").value_or(""), "Bearer " + Token);
	EXPECT_EQ(Utf8(StoredToken()), Token);
}

TEST_F(OnlineTest, RememberedSignInRejectedAtStartIsForgotten)
{
	// The site did not issue this token and nothing is scripted, so its check of /api/me fails
	// with a rejection.
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("tok-revoked")));
	int32 Changes = 0;
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	Online->OnChanged.AddLambda([&Changes]() { ++Changes; });
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState != EQIRNAccountState::SigningIn; }));
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	EXPECT_TRUE(Online->Token.IsEmpty());
	// Unlike a rejection while signed in, one at start shows no notice.
	EXPECT_TRUE(Online->GetNotice().IsEmpty());
	EXPECT_TRUE(StoredToken().IsEmpty());
	EXPECT_NE(SettingsText().find("AccountToken="), std::string::npos);
	EXPECT_GT(Changes, 0);
	// Longer than the ten seconds after which a failed check is repeated. A rejected token is
	// gone, so no second check follows.
	RunFor(11.0);
	EXPECT_EQ(RequestsTo("/api/me").size(), 1u);
}

TEST_F(OnlineTest, FailedCheckAtStartRetriesEveryTenSeconds)
{
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("tok-kept")));
	// A 503 says nothing about the token, so it is kept for another try, where a rejection would
	// have removed it.
	Site.Script("GET", "/api/me", SiteReply::Json(503, R"({"error":"Down for maintenance."})"));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// With a zero step the failure arrives without engine time passing, so the times below count
	// from the failure itself.
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState == EQIRNAccountState::SignedOut; }, 0.0f));
	EXPECT_EQ(Utf8(Online->Token), "tok-kept");
	EXPECT_EQ(Utf8(Online->GetNotice()), "Down for maintenance.");
	EXPECT_EQ(Utf8(StoredToken()), "tok-kept");

	// The notice shows for 8 s; the check is asked again 10 s after the failure.
	RunFor(7.9);
	EXPECT_EQ(Utf8(Online->GetNotice()), "Down for maintenance.");
	RunFor(0.3);
	EXPECT_TRUE(Online->GetNotice().IsEmpty());
	EXPECT_EQ(RequestsTo("/api/me").size(), 1u);

	// The service is back before the retry: it signs in.
	Site.ClearScripts();
	Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"ann"})"));
	// 8.2 + 1.5 = 9.7 s, still before the retry; the 0.4 s that follow reach 10.1 s, just past it.
	RunFor(1.5);
	EXPECT_EQ(RequestsTo("/api/me").size(), 1u);
	RunFor(0.4);
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState == EQIRNAccountState::SignedIn; }, 0.0f));
	EXPECT_EQ(RequestsTo("/api/me").size(), 2u);
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	EXPECT_EQ(RequestsTo("/api/me")[1].Header("Authorization").value_or(""), "Bearer tok-kept");
	// Longer than a retry interval: once a check has succeeded, no further one is sent.
	RunFor(12.0);
	EXPECT_EQ(RequestsTo("/api/me").size(), 2u);
}

TEST_F(OnlineTest, LegacySettingsTokenMovesIntoTheCredentialStore)
{
	const std::string Token = Site.IssueToken("ann");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FromUtf8("[QIRN]\nPlayerName=Ann\nAccountToken=" + Token + "\n"), *SettingsPath()));
	// SetUp read the configuration before this file existed, so the file has to be loaded
	// explicitly.
	ASSERT_TRUE(GConfig->LoadFile(GGameUserSettingsIni));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);

	// Moved and flushed at once, before any reply.
	EXPECT_EQ(Utf8(StoredToken()), Token);
	// rfind with position 0 can match at the very start alone, so this is a "starts with" check:
	// the player's name is unchanged and the token's key remains, with no value.
	EXPECT_EQ(SettingsText().rfind("[QIRN]\nPlayerName=Ann\nAccountToken=\n", 0), 0u) << SettingsText();
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	EXPECT_EQ(RequestsTo("/api/me")[0].Header("Authorization").value_or(""), "Bearer " + Token);
	EXPECT_EQ(SettingsText().find(Token), std::string::npos);
}

TEST_F(OnlineTest, StoreWinsOverALegacyTokenWhichIsStillEmptied)
{
	const std::string Token = Site.IssueToken("ann");
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), FromUtf8(Token)));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("[QIRN]\nAccountToken=tok-stale\n"), *SettingsPath()));
	ASSERT_TRUE(GConfig->LoadFile(GGameUserSettingsIni));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// The stored token is in use as soon as the game has started, before any reply.
	EXPECT_EQ(Utf8(Online->Token), Token);
	EXPECT_EQ(Utf8(StoredToken()), Token);
	EXPECT_EQ(SettingsText().rfind("[QIRN]\nAccountToken=\n", 0), 0u) << SettingsText();
	EXPECT_EQ(SettingsText().find("tok-stale"), std::string::npos);
}

TEST_F(OnlineTest, CommandLineSignInIsNotRemembered)
{
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("tok-remembered")));
	// The quotes keep the space inside the password from ending the option.
	UQIRNOnline* Online = StartGame(TEXT("-QIRNUser=ann -QIRNPass=\"s3cret pass\""));
	ASSERT_NE(Online, nullptr);
	// With this flag off, nothing in the run writes to or removes the remembered token, as the
	// checks below show for signing in, clearing the session and signing out.
	EXPECT_FALSE(Online->bKeepToken);
	ASSERT_TRUE(RunUntil([&]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	// The remembered token is not even checked, because the command line's sign-in takes its
	// place.
	EXPECT_TRUE(RequestsTo("/api/me").empty());
	ASSERT_EQ(RequestsTo("/api/auth/login").size(), 1u);
	EXPECT_NE(RequestsTo("/api/auth/login")[0].Body.find(R"("name":"ann","password":"s3cret pass")"), std::string::npos);

	// The remembered sign-in is neither replaced nor removed.
	EXPECT_EQ(Utf8(StoredToken()), "tok-remembered");
	Online->ClearSession();
	EXPECT_EQ(Utf8(StoredToken()), "tok-remembered");
	EXPECT_EQ(SettingsText().find("AccountToken"), std::string::npos);

	// Nor by a sign-in the web page hands over later in the run, which signing out could not
	// forget again.
	Online->SetSignedIn(TEXT("bob"), TEXT("tok-web"), true);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->Token), "tok-web");
	EXPECT_EQ(Utf8(StoredToken()), "tok-remembered");
	Online->SignOutLocal();
	EXPECT_EQ(Utf8(StoredToken()), "tok-remembered");
}

TEST_F(OnlineTest, StartsSignedOutWithoutARememberedSignIn)
{
	// A name without a password does not count as a command-line sign-in: no login is sent and
	// bKeepToken stays on.
	UQIRNOnline* Online = StartGame(TEXT("-QIRNUser=ann"));
	ASSERT_NE(Online, nullptr);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	EXPECT_TRUE(Online->bKeepToken);
	// Real time in which a stray request could reach the site.
	RunRealFor(0.2);
	EXPECT_TRUE(Site.Requests().empty());
}

TEST_F(OnlineTest, NoticeLineShowsForItsTime)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	int32 Changes = 0;
	Online->OnChanged.AddLambda([&Changes]() { ++Changes; });

	Online->SetNotice(TEXT("first"), 6.0f);
	EXPECT_EQ(Changes, 1);
	RunFor(3.0);
	// The second notice gets its full time from here. The first would have ended at 6 s; at 8.9 s
	// the second is still shown, and at 9.1 s it is gone.
	Online->SetNotice(TEXT("second"), 6.0f);
	EXPECT_EQ(Utf8(Online->GetNotice()), "second");
	RunFor(5.9);
	EXPECT_EQ(Utf8(Online->GetNotice()), "second");
	// Replacing a notice signals once, and the end of the replaced one adds no signal.
	EXPECT_EQ(Changes, 2);
	RunFor(0.2);
	EXPECT_TRUE(Online->GetNotice().IsEmpty());
	// The notice's end is a change of its own, signalled once and not again in later frames.
	EXPECT_EQ(Changes, 3);
	RunFor(1.0);
	EXPECT_EQ(Changes, 3);
}

TEST_F(OnlineTest, SecretsGoOnlyOverHttpsOrToThisMachine)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	Online->Token = TEXT("tok-secret");

	// Refused before anything is sent: the handler runs inside Request with code 0.
	const TCHAR* const Unsafe[] = {
		TEXT("http://vantorel.invalid"),
		TEXT("HTTP://vantorel.invalid:80"),
		TEXT("http://127.0.0.1@vantorel.invalid"),
		TEXT("http://localhost.vantorel.invalid"),
		TEXT("http://127.0.0.1.vantorel.invalid"),
		TEXT("http://[::2]:8080"),
		TEXT("http://vantorel.invalid\\@127.0.0.1"),
		TEXT("ftp://127.0.0.1"),
		TEXT("127.0.0.1:8080"),
	};
	// The rows cover a scheme in capitals, a loopback address placed before an @ or a backslash,
	// loopback names that merely begin a longer host name, an IPv6 address other than ::1, a
	// scheme that is not http, and no scheme at all. What counts is the host that would really be
	// contacted, not whether the text mentions this machine.
	for (const TCHAR* Url : Unsafe)
	{
		Online->SiteUrl = Url;
		FSiteReply Token;
		Online->Request(TEXT("GET"), TEXT("/api/me"), nullptr, Record(Token), true);
		EXPECT_EQ(Token.Calls, 1) << Utf8(Url);
		EXPECT_EQ(Token.Code, 0) << Utf8(Url);
		// A password is held to the same rule as a token: SignIn reports failure before it
		// returns.
		FResult Password;
		Online->SignIn(TEXT("ann"), TEXT("s3cret pass"), false, Record(Password));
		EXPECT_EQ(Password.Calls, 1) << Utf8(Url);
		EXPECT_EQ(Utf8(Password.Message), Utf8(CannotReach));
	}

	// Plain http to this machine is allowed, under any spelling of its name.
	for (const std::string& Url : {Site.Url(), "http://localhost:" + std::to_string(Site.GetPort())})
	{
		Online->SiteUrl = FromUtf8(Url);
		Online->Token = TEXT("tok-secret");
		Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"ann"})"));
		FSiteReply Reply;
		Online->Request(TEXT("GET"), TEXT("/api/me"), nullptr, Record(Reply), true);
		// No call yet means the request was accepted for sending, where the refused ones above had
		// already reported.
		EXPECT_EQ(Reply.Calls, 0);
		ASSERT_TRUE(RunUntil([&]() { return Reply.Calls > 0; })) << Url;
		EXPECT_EQ(Reply.Code, 200) << Url;
		EXPECT_EQ(Site.Requests().back().Header("Authorization").value_or(""), "Bearer tok-secret");
	}
	const size_t Sent = Site.Requests().size();
	// One request for each allowed address, so none of the refused calls reached the site.
	EXPECT_EQ(Sent, 2u);
}

TEST_F(OnlineTest, SignsInOverHttps)
{
	StandInSite Secure;
	Secure.AddAccount("ann", "s3cret pass");
	ASSERT_NE(Secure.Start(ESiteTls::Trusted), 0);
	FHttpModule::Get().SetCACertificatePem(FromUtf8(StandInSite::TrustedCertificatePem()));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	// The game was started with the plain http site, so the address is switched before the first
	// request.
	Online->SiteUrl = FromUtf8(Secure.Url());
	ASSERT_EQ(Utf8(Online->SiteUrl).rfind("https://", 0), 0u);
	FResult Result;
	Online->SignIn(TEXT("ann"), TEXT("s3cret pass"), false, Record(Result));
	ASSERT_TRUE(RunUntil([&]() { return Result.Calls > 0; }));
	EXPECT_TRUE(Result.bOk) << Utf8(Result.Message);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	// Counted before another frame runs, so the sign-in is the single request so far.
	EXPECT_EQ(Secure.Requests().size(), 1u);
}

TEST_F(OnlineTest, ReplyAfterTheGameEndedIsDropped)
{
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	Site.Script("GET", "/api/friends", SiteReply::Json(200, "{}").After(milliseconds(200)));
	FSiteReply Reply;
	Online->Request(TEXT("GET"), TEXT("/api/friends"), nullptr, Record(Reply), true);
	// The request must have reached the site before the game stops, so that a reply really is
	// under way.
	ASSERT_TRUE(RunUntil([&]() { return Site.Requests().size() == 1; }, 0.0f));
	StopGame();
	// Keeps the core ticker running without a game for longer than the reply's 200 ms delay, so a
	// handler still attached would be called.
	PumpCoreTickerFor(0.5);
	EXPECT_EQ(Reply.Calls, 0);
}

TEST_F(OnlineTest, SignInWhileTheRememberedOneIsCheckedWins)
{
	ASSERT_TRUE(FCredentialStore::Write(TEXT("AccountToken"), TEXT("tok-remembered")));
	// The name "old" and the delay make the loser recognisable: if the late check were applied,
	// AccountName would change.
	Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"old"})").After(milliseconds(300)));
	UQIRNOnline* Online = StartGame();
	ASSERT_NE(Online, nullptr);
	EXPECT_EQ(UQIRNOnline::Get(nullptr), nullptr);
	ASSERT_TRUE(RunUntil([&]() { return RequestsTo("/api/me").size() == 1; }, 0.0f));

	FResult Result;
	Online->SignIn(TEXT("ann"), TEXT("s3cret pass"), false, Record(Result));
	ASSERT_TRUE(RunUntil([&]() { return Result.Calls > 0; }, 0.0f));
	ASSERT_TRUE(Result.bOk);
	const std::string Token = Utf8(Online->Token);
	// Outlasts the 300 ms delay, so the answer to the earlier check has come in by now and must
	// have been ignored.
	RunRealFor(0.5);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	EXPECT_EQ(Utf8(Online->Token), Token);
	EXPECT_EQ(Utf8(StoredToken()), Token);
}

TEST_F(OnlineTest, SiteAddressLosesOneTrailingSlash)
{
	struct FCase
	{
		const TCHAR* Configured;
		const TCHAR* CommandLine;
		const char* SiteUrl;
	};
	// One slash is removed, not all of them, so an address ending in two keeps one. An address on
	// the command line wins over the configured one, and an empty setting leaves SiteUrl empty.
	const FCase Cases[] = {
		{TEXT("https://site.example/"), TEXT(""), "https://site.example"},
		{TEXT("https://site.example//"), TEXT(""), "https://site.example/"},
		{TEXT("https://site.example"), TEXT("-QIRNSite=https://other.example/"), "https://other.example"},
		{TEXT(""), TEXT(""), ""},
	};
	for (const FCase& Case : Cases)
	{
		// Set in the hook because starting the game reads the configuration anew; the value has to
		// be in place after that and before the game looks for it.
		const UQIRNOnline* Online = StartGameWith(Case.CommandLine, [&Case]() { GConfig->SetString(TEXT("QIRN"), TEXT("SiteURL"), Case.Configured, GGameIni); });
		ASSERT_NE(Online, nullptr);
		EXPECT_EQ(Utf8(Online->SiteUrl), Case.SiteUrl) << Utf8(Case.Configured) << " " << Utf8(Case.CommandLine);
		// Ends this game before the next row starts one with another configuration.
		StopGame();
	}
}
