#include "QIRNOnline.h"

#include "Audio/AudioLog.h"
#include "CredentialStore.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformProcess.h"
#include "Misc/CommandLine.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "QIRNMenuWidget.h"
#include "QIRNTour.h"
#include "ScopedTempDir.h"
#include "Sound/SoundWave.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/AssetRegistry.h"
#include "UObject/UObjectIterator.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
	const TCHAR* const InviteSoundPath = TEXT("/Game/QIRN/FPS/Audio/S_QIRN_KillConfirm.S_QIRN_KillConfirm");

	struct FResult
	{
		int32 Calls = 0;
		bool bOk = false;
		FString Message;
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

	// The keys of the key events that reach it.
	class FPassedKeys : public IInputProcessor
	{
	public:
		void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override {}
		bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return Pass(InKeyEvent.GetKey()); }
		bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override { return Pass(InKeyEvent.GetKey()); }

		TArray<FKey> Keys;

	private:
		bool Pass(const FKey& Key)
		{
			Keys.Add(Key);
			return false;
		}
	};

	// The game on the menu map against the stand-in site, on the test clock, with "ann" signed in.
	class OnlineFriendsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(Temp.Get().IsEmpty());
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			Site.AddAccount("ann", "night shift");
			Site.AddAccount("bob", "day shift");
			ASSERT_NE(Site.Start(), 0);
			FWorldHarness::FOptions Options;
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url());
			Options.SavedDir = Temp / TEXT("Saved");
			Options.BeforeInit = []() {
				FAssetRegistry::UnregisterAll();
				FAssetRegistry::Register(InviteSoundPath, USoundWave::StaticClass());
				FAudioLog::Clear();
			};
			Game = MakeUnique<FWorldHarness>(Options);
			ASSERT_TRUE(Game->IsOpen());
			Online = UQIRNOnline::Get(Game->World());
			ASSERT_NE(Online, nullptr);
			SignIn("ann");
		}

		void TearDown() override
		{
			Game.Reset();
			Site.Stop();
			FCredentialStore::SetTestFolder(FString());
			FAssetRegistry::UnregisterAll();
		}

		void SignIn(const std::string& Name)
		{
			Online->SetSignedIn(FromUtf8(Name), FromUtf8(Site.IssueToken(Name)), false);
		}

		// The menu map's set-up shows the menu built in code, whose key page may hold every key;
		// these take it away.
		void TakeMenusOffScreen()
		{
			TArray<UQIRNMenuWidget*> Menus;
			for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
			{
				Menus.Add(*It);
			}
			for (UQIRNMenuWidget* Menu : Menus)
			{
				Menu->RemoveFromParent();
			}
		}

		bool RunUntil(const std::function<bool()>& Done)
		{
			return Game->TickUntil(Done);
		}

		// Ticks until every request the site has seen is answered and handled here.
		void Settle()
		{
			size_t Seen = Site.Requests().size();
			for (int32 Round = 0; Round < 20; ++Round)
			{
				Game->Tick(1, 0.01f);
				FPlatformProcess::Sleep(0.005f);
				const size_t Now = Site.Requests().size();
				Round = Now != Seen ? 0 : Round;
				Seen = Now;
			}
		}

		std::vector<SiteRequest> RequestsTo(const std::string& Path) const
		{
			std::vector<SiteRequest> Found;
			for (const SiteRequest& Each : Site.Requests())
			{
				if (Each.Path() == Path)
				{
					Found.push_back(Each);
				}
			}
			return Found;
		}

		// The invites as "id from mode age" rows, newest first.
		std::vector<std::string> InviteRows() const
		{
			std::vector<std::string> Rows;
			for (const FQIRNInvite& Invite : Online->Invites)
			{
				Rows.push_back(std::to_string(Invite.Id) + " " + Utf8(Invite.From) + " " + Utf8(Invite.Mode) + " "
					+ std::to_string(static_cast<int>(Clock.GetSeconds() - Invite.ReceivedAt)));
			}
			return Rows;
		}

		int32 InviteSounds() const { return FAudioLog::GetStarted(InviteSoundPath).Num(); }

		FTestClock Clock{1000.0};
		FScopedTempDir Temp;
		StandInSite Site;
		TUniquePtr<FWorldHarness> Game;
		UQIRNOnline* Online = nullptr;
	};
}

// The friends poll rebuilds the three lists in the reply's order, skipping what is not an object;
// a failed poll keeps them; polls repeat every 12 seconds.
TEST_F(OnlineFriendsTest, FriendsListsFollowTheReplyAndSurviveAFailedPoll)
{
	Site.Enqueue("GET", "/api/friends", SiteReply::Json(200, R"({"friends":[{"name":"cat","status":"In a match","mode":"dm","online":true,"hosting":true},)"
		R"(5,{"name":"dan"},"eve",null,{"name":"fay","online":true,"hosting":false}],"incoming":[{"name":"gus"},7,{}],"outgoing":[[],{"name":"hal"}]})"));
	Site.Script("GET", "/api/friends", SiteReply::Json(500, R"({"error":"down"})"));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[]})"));
	ASSERT_TRUE(RunUntil([&] { return Online->Friends.Num() > 0; }));
	Settle();

	const auto Rows = [&] {
		std::vector<std::string> Out;
		for (const FQIRNFriend& Friend : Online->Friends)
		{
			Out.push_back(Utf8(Friend.Name + TEXT("|") + Friend.Status + TEXT("|") + Friend.Mode + (Friend.bOnline ? TEXT("|on") : TEXT("|off"))
				+ (Friend.bHosting ? TEXT("|hosting") : TEXT(""))));
		}
		return Out;
	};
	const std::vector<std::string> Expected{"cat|In a match|dm|on|hosting", "dan|||off", "fay|||on"};
	EXPECT_EQ(Rows(), Expected);
	EXPECT_EQ(Online->IncomingRequests, (TArray<FString>{TEXT("gus"), TEXT("")}));
	EXPECT_EQ(Online->OutgoingRequests, (TArray<FString>{TEXT("hal")}));
	EXPECT_EQ(Online->CountOnlineFriends(), 2);
	ASSERT_EQ(RequestsTo("/api/friends").size(), 1u);
	EXPECT_TRUE(RequestsTo("/api/friends")[0].Header("Authorization").has_value());

	Clock.Advance(11.9);
	Settle();
	EXPECT_EQ(RequestsTo("/api/friends").size(), 1u);
	Clock.Advance(0.2);
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/friends").size() == 2; }));
	Settle();
	EXPECT_EQ(Rows(), Expected);
}

// Two accounts of the stand-in befriend each other with trimmed names, one invites the other with
// the name as typed, and the invite arrives with the next presence report.
TEST_F(OnlineFriendsTest, TwoAccountsBefriendAndInviteEachOther)
{
	Settle();
	FResult Requested;
	Online->FriendAction(TEXT("request"), TEXT("  bob \t"), Record(Requested));
	const size_t PollsBefore = RequestsTo("/api/friends").size();
	ASSERT_TRUE(RunUntil([&] { return Requested.Calls == 1 && RequestsTo("/api/friends").size() == PollsBefore + 1; }));
	Settle();
	EXPECT_TRUE(Requested.bOk);
	EXPECT_EQ(Requested.Message, TEXT("Friend request sent to bob."));
	ASSERT_EQ(RequestsTo("/api/friends/request").size(), 1u);
	EXPECT_EQ(RequestsTo("/api/friends/request")[0].Body, R"({"name":"bob"})");
	EXPECT_EQ(Online->OutgoingRequests, (TArray<FString>{TEXT("bob")}));

	SignIn("bob");
	ASSERT_TRUE(RunUntil([&] { return Online->IncomingRequests.Num() == 1; }));
	EXPECT_EQ(Online->IncomingRequests[0], TEXT("ann"));
	FResult Accepted;
	Online->FriendAction(TEXT("accept"), TEXT("ann"), Record(Accepted));
	ASSERT_TRUE(RunUntil([&] { return Accepted.Calls == 1 && Online->Friends.Num() == 1; }));
	EXPECT_EQ(Accepted.Message, TEXT("You and ann are now friends."));
	EXPECT_TRUE(Online->IncomingRequests.IsEmpty());

	FResult Invited;
	const size_t Polls = RequestsTo("/api/friends").size();
	Online->SendInvite(TEXT(" ann"), Record(Invited));
	ASSERT_TRUE(RunUntil([&] { return Invited.Calls == 1; }));
	EXPECT_FALSE(Invited.bOk);
	EXPECT_EQ(Invited.Message, TEXT(" ann isn't on your friends list."));
	Online->SendInvite(TEXT("ann"), Record(Invited));
	ASSERT_TRUE(RunUntil([&] { return Invited.Calls == 2; }));
	EXPECT_TRUE(Invited.bOk);
	EXPECT_EQ(Invited.Message, TEXT("Invite sent to ann."));
	EXPECT_EQ(RequestsTo("/api/invites")[0].Body, R"({"name":" ann"})");
	EXPECT_EQ(RequestsTo("/api/friends").size(), Polls);

	SignIn("ann");
	// The invite comes with presence, ann's own friends list with the next friends poll.
	ASSERT_TRUE(RunUntil([&] { return !Online->Invites.IsEmpty() && RequestsTo("/api/friends").size() > Polls; }));
	Settle();
	EXPECT_EQ(InviteRows(), (std::vector<std::string>{"1 bob menu 0"}));
	ASSERT_EQ(Online->Friends.Num(), 1);
	EXPECT_EQ(Online->Friends[0].Name, TEXT("bob"));
	EXPECT_EQ(Online->Friends[0].Status, TEXT("menu"));

	// bob hosts nothing: accepting shows the joining notice, then the service's refusal.
	Online->RespondToInvite(1, true);
	EXPECT_TRUE(Online->Invites.IsEmpty());
	EXPECT_EQ(Online->GetNotice(), TEXT("Joining bob's game..."));
	ASSERT_TRUE(RunUntil([&] { return Online->GetNotice() != TEXT("Joining bob's game..."); }));
	EXPECT_EQ(Online->GetNotice(), TEXT("bob isn't hosting a game."));
	EXPECT_EQ(RequestsTo("/api/invites/1/accept").size(), 1u);
	EXPECT_EQ(RequestsTo("/api/invites/1/accept")[0].Body, "");
}

// Only the four friend operations reach the service; a failed one reports the error and still
// refreshes the list.
TEST_F(OnlineFriendsTest, FriendActionsOnlySendTheMenusOperations)
{
	Settle();
	const size_t Polls = RequestsTo("/api/friends").size();
	for (const TCHAR* Op : {TEXT("join"), TEXT("../host/stop"), TEXT("request?x=1"), TEXT("")})
	{
		FResult Result;
		Online->FriendAction(Op, TEXT("bob"), Record(Result));
		EXPECT_EQ(Result.Calls, 1) << Utf8(Op);
		EXPECT_FALSE(Result.bOk) << Utf8(Op);
		EXPECT_EQ(Result.Message, TEXT("Something went wrong. Try again.")) << Utf8(Op);
	}
	Settle();
	for (const SiteRequest& Each : Site.Requests())
	{
		EXPECT_TRUE(Each.Path() == "/api/friends" || Each.Path() == "/api/presence") << Each.Path();
	}

	FResult Declined;
	Online->FriendAction(TEXT("decline"), TEXT("bob"), Record(Declined));
	ASSERT_TRUE(RunUntil([&] { return Declined.Calls == 1 && RequestsTo("/api/friends").size() == Polls + 1; }));
	EXPECT_FALSE(Declined.bOk);
	EXPECT_EQ(Declined.Message, TEXT("No friend request with bob."));
}

// The presence report on the menu map, every 5 seconds, never two in flight.
TEST_F(OnlineFriendsTest, PresenceIsReportedEveryFiveSecondsOneAtATime)
{
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == 1; }));
	Settle();
	EXPECT_EQ(RequestsTo("/api/presence")[0].Body, R"({"activity":"menu","hosting":false})");
	EXPECT_EQ(Online->GetActivity(nullptr), TEXT("menu"));
	EXPECT_EQ(Online->GetActivity(Game->World()), TEXT("menu"));

	Site.Script("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[]})").After(std::chrono::milliseconds(600)));
	Clock.Advance(5.0);
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == 2; }));
	EXPECT_TRUE(Online->bPresencePending);
	Clock.Advance(10.0);
	Game->Tick(3, 0.01f);
	EXPECT_EQ(RequestsTo("/api/presence").size(), 2u);
	ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending; }));
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == 3; }));
}

// A differing "friendRequests" asks for the friends list once more; an equal or missing one does not.
TEST_F(OnlineFriendsTest, PresencePollsFriendsOnlyWhenTheRequestCountDiffers)
{
	struct FCase
	{
		const char* Reply;
		size_t FriendsPolls;
	};
	const FCase Cases[] = {
		{R"({"invites":[],"friendRequests":1})", 2},
		{R"({"invites":[],"friendRequests":0})", 1},
		{R"({"invites":[]})", 1},
		{R"({"friendRequests":"1"})", 1},
	};
	for (const FCase& Case : Cases)
	{
		Site.ClearScripts();
		Site.Script("POST", "/api/presence", SiteReply::Json(200, Case.Reply));
		const size_t Before = RequestsTo("/api/friends").size();
		SignIn("ann");
		ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/friends").size() >= Before + 1 && !Online->bPresencePending; })) << Case.Reply;
		Settle();
		EXPECT_EQ(RequestsTo("/api/friends").size() - Before, Case.FriendsPolls) << Case.Reply;
	}
}

// Invites: each id once for the whole run, newest at the front, aged by the service's "age",
// dropped after 170 seconds, the sound once per reply that brought news.
TEST_F(OnlineFriendsTest, InvitesAreAddedOnceNewestFirstAndExpire)
{
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":5,"from":"old","mode":"coop","age":10}]})"));
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":7,"from":"cat","mode":"dm","age":100},)"
		R"({"id":8,"from":"dan"},{"from":"nobody"},3,{"id":"9","from":"text"},{"id":5,"from":"again"}]})"));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":7,"from":"cat","mode":"dm"}]})"));

	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 1; }));
	EXPECT_EQ(InviteSounds(), 1);
	Clock.Advance(5.0);
	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 3; }));
	EXPECT_EQ(InviteRows(), (std::vector<std::string>{"8 dan  0", "7 cat dm 100", "5 old coop 15"}));
	const TArray<FAudioLogEntry> Sounds = FAudioLog::GetStarted(InviteSoundPath);
	ASSERT_EQ(Sounds.Num(), 2);
	EXPECT_FLOAT_EQ(Sounds[1].Volume, 0.6f);
	EXPECT_FLOAT_EQ(Sounds[1].Pitch, 1.3f);
	EXPECT_TRUE(Sounds[1].b2D);
	EXPECT_TRUE(Sounds[1].bUISound);

	Clock.Advance(5.0);
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == 3 && !Online->bPresencePending; }));
	EXPECT_EQ(Online->Invites.Num(), 3);
	EXPECT_EQ(InviteSounds(), 2);

	// Received with age 100 five seconds ago: at 170 seconds of age it stays, a moment later it goes.
	Clock.Advance(65.0);
	Game->Tick(1, 0.01f);
	EXPECT_EQ(Online->Invites.Num(), 3);
	Clock.Advance(0.5);
	Game->Tick(1, 0.01f);
	EXPECT_EQ(InviteRows(), (std::vector<std::string>{"8 dan  70", "5 old coop 85"}));

	// A new sign-in forgets the invites but not their ids.
	Online->ClearSession();
	EXPECT_TRUE(Online->Invites.IsEmpty());
	SignIn("ann");
	const size_t Reports = RequestsTo("/api/presence").size();
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == Reports + 1 && !Online->bPresencePending; }));
	Settle();
	EXPECT_TRUE(Online->Invites.IsEmpty());
	EXPECT_EQ(InviteSounds(), 2);
}

// Ids that are not whole int32 numbers skip the invite.
TEST_F(OnlineFriendsTest, InviteIdsOutsideInt32AreSkipped)
{
	Site.Script("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":2147483648,"from":"big"},{"id":-2147483649,"from":"small"},)"
		R"({"id":1e300,"from":"huge"},{"id":2147483647,"from":"max"},{"id":-2147483648,"from":"min"}]})"));
	ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending && RequestsTo("/api/presence").size() == 1; }));
	Settle();
	EXPECT_EQ(InviteRows(), (std::vector<std::string>{"-2147483648 min  0", "2147483647 max  0"}));
}

// Declining removes the invite and sends the answer; the reply is ignored. A name is never a format.
TEST_F(OnlineFriendsTest, RespondingRemovesTheInviteAndSendsTheAnswer)
{
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":7,"from":"%s%n%d","mode":"dm"},{"id":8,"from":"dan"},{"id":7,"from":"twin"}]})"));
	Site.Script("POST", "/api/invites/*", SiteReply::Json(404, R"({"error":"That invite has expired."})"));
	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 2; }));

	Online->RespondToInvite(8, false);
	EXPECT_EQ(InviteRows(), (std::vector<std::string>{"7 %s%n%d dm 0"}));
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/invites/8/decline").size() == 1; }));
	Settle();
	EXPECT_EQ(Online->GetNotice(), TEXT(""));

	Online->RespondToInvite(7, true);
	EXPECT_TRUE(Online->Invites.IsEmpty());
	EXPECT_EQ(Online->GetNotice(), TEXT("Joining %s%n%d's game..."));
	ASSERT_TRUE(RunUntil([&] { return Online->GetNotice() == TEXT("That invite has expired."); }));
	Clock.Advance(6.5);
	Game->Tick(1, 0.01f);
	EXPECT_EQ(Online->GetNotice(), TEXT(""));
}

// Friends and presence replies of an earlier sign-in change nothing.
TEST_F(OnlineFriendsTest, RepliesOfAnEarlierSignInAreNotApplied)
{
	Site.Script("GET", "/api/friends", SiteReply::Json(200, R"({"friends":[{"name":"cat"}],"incoming":[{"name":"dan"}]})").After(std::chrono::milliseconds(300)));
	Site.Script("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":3,"from":"cat"}]})").After(std::chrono::milliseconds(300)));
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == 1 && RequestsTo("/api/friends").size() == 1; }));
	Online->ClearSession();
	ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending; }));
	Settle();
	EXPECT_TRUE(Online->Friends.IsEmpty());
	EXPECT_TRUE(Online->IncomingRequests.IsEmpty());
	EXPECT_TRUE(Online->Invites.IsEmpty());

	// The invite was never seen: the next sign-in receives it.
	SignIn("ann");
	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 1 && Online->Friends.Num() == 1; }));
	EXPECT_EQ(Online->Invites[0].From, TEXT("cat"));
}

// On a listen server of the pvp mode the report says "pvp", and hosting once the game has a join code.
TEST_F(OnlineFriendsTest, PresenceOnAListenServerSaysPvpAndHosting)
{
	const FString CommandLine = FCommandLine::Get();
	FCommandLine::Set(*(CommandLine + TEXT(" -QIRNAppOnly")));
	Online->HostGame(TEXT("pvp"));
	FCommandLine::Set(*CommandLine);
	ASSERT_TRUE(RunUntil([&] { return Game->World() && Game->World()->GetMapName() == TEXT("L_QIRN_FPS"); }));
	ASSERT_EQ(Game->World()->GetNetMode(), NM_ListenServer);
	EXPECT_EQ(Online->GetActivity(Game->World()), TEXT("pvp"));
	ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending; }));
	Settle();

	const size_t Before = RequestsTo("/api/presence").size();
	Clock.Advance(5.0);
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == Before + 1; }));
	EXPECT_EQ(RequestsTo("/api/presence").back().Body, R"({"activity":"pvp","hosting":false})");

	Online->HostJoinCode = TEXT("ABC123");
	ASSERT_TRUE(RunUntil([&] { return !Online->bPresencePending; }));
	Clock.Advance(5.0);
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/presence").size() == Before + 2; }));
	EXPECT_EQ(RequestsTo("/api/presence").back().Body, R"({"activity":"pvp","hosting":true})");
}

// A new sign-in without a sign-out starts from empty lists, not with the earlier account's.
TEST_F(OnlineFriendsTest, ASignInReplacingAnotherStartsWithEmptyLists)
{
	Site.Script("GET", "/api/friends", SiteReply::Json(200, R"({"friends":[{"name":"cat","online":true}],"incoming":[{"name":"dan"}],"outgoing":[{"name":"eve"}]})"));
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":4,"from":"cat"}]})"));
	ASSERT_TRUE(RunUntil([&] { return Online->Friends.Num() == 1 && Online->Invites.Num() == 1; }));
	ASSERT_EQ(Online->OutgoingRequests.Num(), 1);

	SignIn("bob");
	EXPECT_TRUE(Online->Friends.IsEmpty());
	EXPECT_TRUE(Online->IncomingRequests.IsEmpty());
	EXPECT_TRUE(Online->OutgoingRequests.IsEmpty());
	EXPECT_TRUE(Online->Invites.IsEmpty());
	EXPECT_EQ(Online->CountOnlineFriends(), 0);
}

// The answer to an accepted invite joins the game it names only under the sign-in that accepted.
TEST_F(OnlineFriendsTest, AnAcceptReplyJoinsOnlyUnderTheSignInThatSentIt)
{
	struct FCase
	{
		const char* Between;
		std::function<void()> Change;
		bool bJoins;
	};
	// Joining comes last: it leaves the menu.
	const FCase Cases[] = {
		{"a sign-out", [&] { Online->ClearSession(); }, false},
		{"bob signing in", [&] { SignIn("bob"); }, false},
		{"nothing", [] {}, true},
	};
	UQIRNMatch* Match = UQIRNMatch::Get(Game->World());
	ASSERT_NE(Match, nullptr);
	int32 Id = 20;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Between);
		SignIn("ann");
		++Id;
		Site.ClearScripts();
		Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, "{\"invites\":[{\"id\":" + std::to_string(Id) + ",\"from\":\"bob\",\"mode\":\"tdm\"}]}"));
		Site.Script("POST", "/api/invites/*", SiteReply::Json(200, R"({"address":"CLOUD:ROOM42","host":"bob","mode":"tdm"})"));
		ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 1; }));
		const std::string Accept = "/api/invites/" + std::to_string(Id) + "/accept";

		// Replies arrive from the engine loop, so the change comes before this one can.
		Online->RespondToInvite(Id, true);
		Case.Change();
		ASSERT_TRUE(RunUntil([&] { return RequestsTo(Accept).size() == 1; }));
		const auto Answered = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
		RunUntil([&] { return std::chrono::steady_clock::now() > Answered; });
		if (Case.bJoins)
		{
			ASSERT_TRUE(RunUntil([&] { return Game->World()->GetMapName() == TEXT("L_QIRN_FPS"); }));
			EXPECT_EQ(Online->GetNotice(), TEXT("Joining bob's crossplay game..."));
			EXPECT_EQ(FString(Game->World()->URL.GetOption(TEXT("qirnmatch="), TEXT(""))), TEXT("ROOM42"));
		}
		else
		{
			EXPECT_FALSE(Match->bPending);
			EXPECT_EQ(Game->World()->GetMapName(), TEXT("L_QIRN_Menu"));
			EXPECT_EQ(Online->GetNotice(), TEXT("Joining bob's game..."));
		}
	}
}

// F1 or D-pad up accepts and F2 or D-pad down declines the newest invite, once per press: repeats,
// other keys and keys without an invite pass on.
TEST_F(OnlineFriendsTest, InviteKeysAnswerTheNewestInviteOncePerPress)
{
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":5,"from":"cat"},{"id":6,"from":"dan"},{"id":7,"from":"eve"}]})"));
	Site.Script("POST", "/api/invites/*", SiteReply::Json(404, R"({"error":"That invite has expired."})"));
	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 3; }));
	TakeMenusOffScreen();
	FSlateApplication& App = FSlateApplication::Get();
	const TSharedPtr<FPassedKeys> Behind = MakeShared<FPassedKeys>();
	ASSERT_TRUE(App.RegisterInputPreProcessor(Behind));

	struct FPress
	{
		FKey Key;
		bool bRepeat;
		std::vector<int32> InvitesAfter;
		bool bPassesOn;
	};
	const FPress Presses[] = {
		{EKeys::F1, true, {7, 6, 5}, true},
		{EKeys::F3, false, {7, 6, 5}, true},
		{EKeys::F1, false, {6, 5}, false},
		{EKeys::F1, true, {6, 5}, true},
		{EKeys::Gamepad_DPad_Down, false, {5}, false},
		{EKeys::Gamepad_DPad_Up, false, {}, false},
		{EKeys::F2, false, {}, true},
	};
	for (const FPress& Press : Presses)
	{
		SCOPED_TRACE(Utf8(Press.Key.ToString()) + (Press.bRepeat ? " repeat" : ""));
		Behind->Keys.Reset();
		App.ProcessKeyDownEvent(FKeyEvent(Press.Key, 0, Press.bRepeat));
		std::vector<int32> Ids;
		for (const FQIRNInvite& Invite : Online->Invites)
		{
			Ids.push_back(Invite.Id);
		}
		EXPECT_EQ(Ids, Press.InvitesAfter);
		EXPECT_EQ(Behind->Keys.Contains(Press.Key), Press.bPassesOn);
		// Key-ups are never answered.
		App.ProcessKeyUpEvent(FKeyEvent(Press.Key));
		EXPECT_TRUE(Behind->Keys.Contains(Press.Key));
	}
	ASSERT_TRUE(RunUntil([&] { return RequestsTo("/api/invites/5/accept").size() == 1; }));
	EXPECT_EQ(RequestsTo("/api/invites/7/accept").size(), 1u);
	EXPECT_EQ(RequestsTo("/api/invites/6/decline").size(), 1u);
	EXPECT_EQ(RequestsTo("/api/invites/6/accept").size(), 0u);
}

// While the menu built in code is on screen the D-pad moves through it and answers nothing; F1 and
// F2 still answer.
TEST_F(OnlineFriendsTest, InviteKeysLeaveTheDPadToTheMenuOnScreen)
{
	Site.Enqueue("POST", "/api/presence", SiteReply::Json(200, R"({"invites":[{"id":5,"from":"cat"},{"id":6,"from":"dan"}]})"));
	ASSERT_TRUE(RunUntil([&] { return Online->Invites.Num() == 2; }));
	TakeMenusOffScreen();
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	UQIRNMenuWidget* Menu = CreateWidget<UQIRNMenuWidget>(Game->GameInstance()->GetFirstLocalPlayerController(Game->World()));
	ASSERT_NE(Menu, nullptr);
	Menu->AddToViewport(50);
	Game->Tick(1);
	FSlateApplication& App = FSlateApplication::Get();
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_DPad_Up));
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Gamepad_DPad_Down));
	EXPECT_EQ(Online->Invites.Num(), 2);
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::F2));
	ASSERT_EQ(Online->Invites.Num(), 1);
	EXPECT_EQ(Online->Invites[0].Id, 5);
}
