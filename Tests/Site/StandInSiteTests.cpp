/*
 * Drives a StandInSite over real loopback connections with RawSiteClient and checks both ends: the
 * bytes the client gets back and what the site recorded. Tests first set up the site with scripted
 * replies, queued replies, handlers or accounts, then connect and send requests or websocket
 * frames. Because the site's records can lag behind the client, tests call a WaitFor method before
 * reading them, unless a reply already read proves that the record exists. The fixture serves the
 * plain connections, while the TLS tests start a site of their own.
 */
#include "RawSiteClient.h"
#include "StandInSite.h"
#include "WebSocketFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
	using namespace std::chrono_literals;

	// The order matters: the recording test compares the received headers as a list, not as a set.
	const std::vector<SiteHeader> GameHeaders = {
		{"Accept", "application/json"},
		{"User-Agent", "QIRN-Vantorel-Game/1.1"},
		{"Authorization", "Bearer tok-1"},
		{"Content-Type", "application/json"},
	};

	// The sample handshake key of the websocket protocol and its answer.
	constexpr const char* SampleKey = "dGhlIHNhbXBsZSBub25jZQ==";
	// The answer depends on the key alone, so sending a fixed key allows a comparison with a
	// constant.
	constexpr const char* SampleAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

	// Builds the body of a close frame: the code in two bytes, high byte first, then the reason.
	// Code 4000 is 0x0fa0, so the bytes are 0x0f and 0xa0.
	std::string ClosePayload(uint16_t Code, std::string_view Reason)
	{
		std::string Payload{static_cast<char>(Code >> 8), static_cast<char>(Code & 0xff)};
		return Payload.append(Reason);
	}

	// Reads back what ClosePayload writes. A payload too short to hold a code gives 0, which none
	// of the tests expects, so a missing code shows up as a mismatch.
	uint16_t CloseCode(const RawSiteClient::FFrame& Frame)
	{
		// The casts to unsigned char keep a byte such as 0xa0 from turning negative where char is
		// signed; its sign bits would otherwise overwrite the high byte in the OR.
		return Frame.Payload.size() < 2 ? 0 : static_cast<uint16_t>(
			(static_cast<unsigned char>(Frame.Payload[0]) << 8) | static_cast<unsigned char>(Frame.Payload[1]));
	}

	// Gives each test a freshly started site, so scripts, accounts and records do not carry over
	// from one test to the next.
	class StandInSiteTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Port = Site.Start();
			// A port of 0 means the site did not start; a fatal failure in SetUp also keeps the
			// test body from running.
			ASSERT_NE(Port, 0);
		}

		// Opens one more connection and keeps it until the test ends. The check is an EXPECT
		// because an ASSERT cannot be used in a function that returns a value.
		RawSiteClient& Connect(const std::string& TrustedPem = std::string())
		{
			Clients.push_back(std::make_unique<RawSiteClient>());
			EXPECT_TRUE(Clients.back()->Connect(Port, TrustedPem));
			return *Clients.back();
		}

		// Opens the room websocket on a new connection; the upgrade's response.
		RawSiteClient::FResponse OpenRoom(RawSiteClient& Client, const std::string& Code = "ABC123")
		{
			// The token here is not one the site issued, yet the tests expect the upgrade to
			// succeed: the built-in room endpoint does not hold it against the issued tokens.
			return Client.Request("GET", "/api/room/" + Code + "/ws?platform=app&v=3", {
				{"Upgrade", "websocket"},
				{"Connection", "Upgrade"},
				{"Sec-WebSocket-Key", SampleKey},
				{"Sec-WebSocket-Version", "13"},
				{"Authorization", "Bearer tok-1"},
			});
		}

		StandInSite Site;
		uint16_t Port = 0;
		// Pointers keep the references returned by Connect valid while the vector grows. Being
		// declared after Site, the clients are destroyed before it.
		std::vector<std::unique_ptr<RawSiteClient>> Clients;
	};

	TEST_F(StandInSiteTest, ScriptedReplyIsSentAndRequestIsRecordedAsReceived)
	{
		// The route is scripted without a query, while the request below adds "?fresh=1": routes
		// match on the path alone.
		Site.Script("POST", "/api/host", SiteReply::Json(201, R"({"code":"QW12ER","map":"terminal"})").WithHeader("X-Room", "east"));
		RawSiteClient& Client = Connect();

		const RawSiteClient::FResponse Reply = Client.Request("POST", "/api/host?fresh=1", GameHeaders, R"({"mode":"dm","cloud":true})");

		EXPECT_EQ(Reply.Status, 201);
		EXPECT_EQ(Reply.Body, R"({"code":"QW12ER","map":"terminal"})");
		EXPECT_EQ(Reply.Header("Content-Type"), "application/json");
		EXPECT_EQ(Reply.Header("X-Room"), "east");
		ASSERT_TRUE(Site.WaitForRequests(1));
		const SiteRequest Got = Site.Requests().at(0);
		EXPECT_EQ(Got.Method, "POST");
		EXPECT_EQ(Got.Target, "/api/host?fresh=1");
		EXPECT_EQ(Got.Path(), "/api/host");
		EXPECT_EQ(Got.Body, R"({"mode":"dm","cloud":true})");
		// Host and Content-Length are not in GameHeaders; the client adds them, one before and one
		// after the given headers. The length 26 is the size of the JSON body above.
		const std::vector<SiteHeader> Expected = {
			{"Host", "127.0.0.1"},
			{"Accept", "application/json"},
			{"User-Agent", "QIRN-Vantorel-Game/1.1"},
			{"Authorization", "Bearer tok-1"},
			{"Content-Type", "application/json"},
			{"Content-Length", "26"},
		};
		EXPECT_EQ(Got.Headers, Expected);
	}

	TEST_F(StandInSiteTest, QueueThenHandlerThenFixedReplyAndPrefixRoutes)
	{
		// Queued replies are used up one by one in the order they were added, and only then does
		// the fixed reply for the same route answer, as often as it is asked. Four requests
		// therefore give 500, 401, 200 and 200.
		Site.Enqueue("GET", "/api/me", SiteReply::Json(500, R"({"n":1})"));
		Site.Enqueue("GET", "/api/me", SiteReply::Json(401, R"({"n":2})"));
		Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"Ann"})"));
		Site.Handle("GET", "/api/join/*", [](const SiteRequest& Request)
		{
			// "/api/join/" has 10 characters, so the rest of the path is the code: ZX34CV.
			return SiteReply::Json(200, R"({"address":"CLOUD:)" + Request.Path().substr(10) + R"("})");
		});
		// This prefix also covers the join path, so the test shows that the handler for the
		// narrower prefix wins there. It is bound to GET, which is why the later POST to an
		// unknown path gets the 404 instead of this 418.
		Site.Script("GET", "/api/*", SiteReply::Json(418, "{}"));
		RawSiteClient& Client = Connect();

		// One kept-alive connection carries every request.
		EXPECT_EQ(Client.Request("GET", "/api/me").Body, R"({"n":1})");
		EXPECT_EQ(Client.Request("GET", "/api/me").Status, 401);
		EXPECT_EQ(Client.Request("GET", "/api/me").Body, R"({"name":"Ann"})");
		EXPECT_EQ(Client.Request("GET", "/api/me").Body, R"({"name":"Ann"})");
		EXPECT_EQ(Client.Request("GET", "/api/join/ZX34CV").Body, R"({"address":"CLOUD:ZX34CV"})");
		EXPECT_EQ(Client.Request("GET", "/api/friends").Status, 418);
		const RawSiteClient::FResponse Unknown = Client.Request("POST", "/api/unknown");
		EXPECT_EQ(Unknown.Status, 404);
		EXPECT_EQ(Unknown.Body, R"({"error":"not found"})");
		// Four requests for me and one each for join, friends and the unknown path: a request
		// without a route is recorded as well.
		EXPECT_EQ(Site.Requests().size(), 7u);
	}

	TEST_F(StandInSiteTest, AnswerObserverSeesEveryRequestWithTheReplyChosen)
	{
		std::mutex Mutex;
		std::vector<std::string> Seen;
		Site.SetAnswerObserver([&](const SiteRequest& Request, const SiteReply& Reply)
		{
			// The observer is called while the site answers, which can be on another thread than
			// the test's, so both sides take the lock around the list.
			std::lock_guard<std::mutex> Lock(Mutex);
			Seen.push_back(Request.Method + " " + Request.Target + " " + std::to_string(Reply.Status));
		});
		Site.Script("GET", "/api/me", SiteReply::Json(503, "{}"));
		RawSiteClient& Client = Connect();

		// Scripted, built-in and unknown endpoints alike, each seen before its reply goes out.
		EXPECT_EQ(Client.Request("GET", "/api/me").Status, 503);
		EXPECT_EQ(Client.Request("GET", "/api/friends").Status, 401);
		EXPECT_EQ(Client.Request("POST", "/nothing?x=1").Status, 404);

		// No wait is needed before reading the list: each reply has been read by now, and the
		// observer ran before it was sent.
		std::lock_guard<std::mutex> Lock(Mutex);
		EXPECT_EQ(Seen, (std::vector<std::string>{"GET /api/me 503", "GET /api/friends 401", "POST /nothing?x=1 404"}));
	}

	TEST_F(StandInSiteTest, DelayedReplyWaitsAtLeastItsDelay)
	{
		// The delay is longer than the 300 ms allowed below for the request to be recorded, so
		// finding it in that time shows that recording does not wait for the answer.
		Site.Script("POST", "/api/presence", SiteReply::Json(200, "{}").After(400ms));
		RawSiteClient& Client = Connect();

		// The time is taken before sending, so the measured span covers the whole delay. The
		// steady clock is not moved by changes to the system time.
		const auto Sent = std::chrono::steady_clock::now();
		// Send only writes, whereas Request would also read the response and leave no moment to
		// look at the records in between.
		ASSERT_TRUE(Client.Send("POST /api/presence HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"));
		// The request is on record while its answer is held back.
		EXPECT_TRUE(Site.WaitForRequests(1, 300ms));
		const RawSiteClient::FResponse Reply = Client.ReadResponse();

		EXPECT_EQ(Reply.Status, 200);
		// Only the lower bound is checked, since a busy machine may take any amount longer.
		EXPECT_GE(std::chrono::steady_clock::now() - Sent, 400ms);
	}

	TEST_F(StandInSiteTest, ExpectContinueIsAnsweredBeforeTheBody)
	{
		RawSiteClient& Client = Connect();
		// Only the head is sent. The client holds back the 9 bytes of the body until the interim
		// 100 response has arrived, so a site that waited for the body first would hang here.
		ASSERT_TRUE(Client.Send("POST /api/match HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 9\r\n\r\n"));
		EXPECT_EQ(Client.ReadResponse().Status, 100);
		ASSERT_TRUE(Client.Send(R"({"won":1})"));
		// The final answer is 401 because no token was sent. The body must still have been read
		// and recorded in full.
		EXPECT_EQ(Client.ReadResponse().Status, 401);
		ASSERT_TRUE(Site.WaitForRequests(1));
		EXPECT_EQ(Site.Requests().at(0).Body, "{\"won\":1}");
	}

	struct FBrokenCase
	{
		const char* Name;
		SiteReply Reply;
		std::string Expected;  // every byte the client gets before the connection closes
	};

	TEST_F(StandInSiteTest, DroppedAndGarbageRepliesCloseTheConnection)
	{
		// In the garbage text the second escape ends before "not" because n is no hexadecimal
		// digit; a letter from a to f there would become part of the escape.
		const FBrokenCase Cases[] = {
			{"dropped", SiteReply::Dropped(), ""},
			{"dropped after a delay", SiteReply::Dropped().After(100ms), ""},
			{"garbage", SiteReply::GarbageBytes("\x01\x02not http\r\n\r\n"), "\x01\x02not http\r\n\r\n"},
		};
		for (const FBrokenCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// Scripting the same route again replaces the reply from the previous case. Each case
			// needs a new connection because the site closes the one before.
			Site.Script("GET", "/api/friends", Case.Reply);
			RawSiteClient& Client = Connect();
			ASSERT_TRUE(Client.Send("GET /api/friends HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
			// The raw bytes are compared because these replies need not parse as HTTP; a status
			// line slipped in before the garbage would fail the case.
			EXPECT_EQ(Client.ReadUntilClosed(), Case.Expected);
			EXPECT_TRUE(Client.WaitForClose());
		}
	}

	TEST_F(StandInSiteTest, OversizedAndStalledRequestsAreCutOff)
	{
		// The fixture has already started the site with its default settings, so it is stopped,
		// given the short limits and started again. Port has to be stored anew because Connect
		// uses it.
		Site.Stop();
		SiteConnection::FSettings Short;
		Short.StallTimeout = 200ms;
		Short.Limits.MaxBodyBytes = 1000;
		Site.SetConnectionSettings(Short);
		Port = Site.Start();
		ASSERT_NE(Port, 0);

		RawSiteClient& Big = Connect();
		// One byte over the limit of 1000. The client gets a 413 before the connection is closed,
		// rather than a bare disconnect.
		const RawSiteClient::FResponse TooBig = Big.Request("POST", "/api/presence", {}, std::string(1001, 'x'));
		EXPECT_EQ(TooBig.Status, 413);
		EXPECT_TRUE(Big.WaitForClose());

		RawSiteClient& Stalled = Connect();
		// The head promises 10 bytes and 4 are sent, so the site waits for 6 that never come until
		// the stall timeout of 200 ms closes the connection.
		ASSERT_TRUE(Stalled.Send("POST /api/presence HTTP/1.1\r\nContent-Length: 10\r\n\r\n{\"a\""));
		EXPECT_TRUE(Stalled.WaitForClose());
		// Neither the oversized nor the unfinished request was recorded: only requests received in
		// full get that far.
		EXPECT_TRUE(Site.Requests().empty());
	}

	TEST_F(StandInSiteTest, BuiltInServiceSignsInHostsAndJoins)
	{
		Site.AddAccount("Ann", "pa55");
		RawSiteClient& Client = Connect();

		// The account is "Ann" and the sign-in says "ann": names match without regard to case, so
		// this fails on the password alone. Later replies use the spelling the account was created
		// with.
		EXPECT_EQ(Client.Request("POST", "/api/auth/login", {}, R"({"name":"ann","password":"wrong"})").Status, 401);
		const RawSiteClient::FResponse Login = Client.Request("POST", "/api/auth/login", {},
			R"({"name":"ann","password":"pa55","client":"game","label":"Game on box"})");
		ASSERT_EQ(Login.Status, 200);
		const size_t At = Login.Body.find(R"("token":")");
		ASSERT_NE(At, std::string::npos);
		// The searched text with its opening quote is 9 characters long, so the token starts at At
		// + 9 and runs to the next quote.
		const std::string Token = Login.Body.substr(At + 9, Login.Body.find('"', At + 9) - At - 9);
		ASSERT_FALSE(Token.empty());
		EXPECT_NE(Login.Body.find(R"("name":"Ann")"), std::string::npos);
		const std::vector<SiteHeader> Bearer = {{"Authorization", "Bearer " + Token}};

		EXPECT_EQ(Client.Request("GET", "/api/me", Bearer).Body, R"({"name":"Ann"})");
		EXPECT_EQ(Client.Request("GET", "/api/me").Status, 401);
		EXPECT_EQ(Client.Request("GET", "/api/friends", Bearer).Body, R"({"friends":[],"incoming":[],"outgoing":[]})");
		EXPECT_EQ(Client.Request("POST", "/api/presence", Bearer, R"({"activity":"menu","hosting":false})").Body,
			R"({"invites":[],"friendRequests":0})");

		const RawSiteClient::FResponse Hosted = Client.Request("POST", "/api/host", Bearer, R"({"mode":"dm","cloud":true,"fresh":true})");
		ASSERT_EQ(Hosted.Status, 200);
		// The body starts with {"code":" which is 9 characters, followed by a code of 6. The next
		// check rebuilds the whole body from the cut-out code, so a code of another length fails
		// there.
		const std::string Code = Hosted.Body.substr(9, 6);
		EXPECT_EQ(Hosted.Body, R"({"code":")" + Code + R"(","map":"dinowing"})");
		for (char C : Code)
		{
			EXPECT_TRUE((C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) << Code;
		}
		// The code is joined in lower case to show that case does not matter, while the address in
		// the answer still carries the upper-case form.
		std::string Lower = Code;
		for (char& C : Lower)
		{
			// std::tolower is undefined for negative values other than EOF, hence the step through
			// unsigned char.
			C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
		}
		EXPECT_EQ(Client.Request("GET", "/api/join/" + Lower, Bearer).Body,
			R"({"address":"CLOUD:)" + Code + R"(","host":"Ann","map":"dinowing","mode":"dm"})");
		// Once hosting stops the same code must no longer lead to a game, so the join after it
		// finds nothing.
		EXPECT_EQ(Client.Request("POST", "/api/host/stop", Bearer).Status, 200);
		EXPECT_EQ(Client.Request("GET", "/api/join/" + Code, Bearer).Status, 404);

		EXPECT_EQ(Client.Request("POST", "/api/auth/logout", Bearer).Status, 200);
		// Signing out ends the token itself: the header that worked above is now refused.
		EXPECT_EQ(Client.Request("GET", "/api/me", Bearer).Status, 401);
	}

	struct FEndpointCase
	{
		const char* Method;
		const char* Target;
		// An empty string means that the request has no body and goes out without a Content-Type.
		const char* Body;
		int Status;            // with a valid token
		const char* Contains;  // in the body with a valid token
	};

	TEST_F(StandInSiteTest, BuiltInEndpointsNeedTheBearerTokenAndAnswerWithIt)
	{
		Site.AddAccount("Ann", "pa55");
		Site.AddAccount("Bo", "x");
		const std::string Token = Site.IssueToken("ann");
		ASSERT_FALSE(Token.empty());
		// The cases share one account, so their order matters. The request to Bo must come before
		// the first cancel, which removes it and leaves the second cancel with a 404. Accept and
		// decline give 404 because that request is outgoing, not incoming. Logout has to be last,
		// as it ends the token that the other cases need.
		const FEndpointCase Cases[] = {
			{"GET", "/api/me", "", 200, R"("name":"Ann")"},
			{"GET", "/api/friends", "", 200, R"("incoming":[])"},
			{"POST", "/api/friends/request", R"({"name":"bo"})", 200, R"("message":"Friend request sent to Bo.")"},
			{"POST", "/api/friends/request", R"({"name":"Zed"})", 404, R"("error":)"},
			{"POST", "/api/friends/accept", R"({"name":"Bo"})", 404, R"("error":)"},
			{"POST", "/api/friends/decline", R"({"name":"Bo"})", 404, R"("error":)"},
			{"POST", "/api/friends/cancel", R"({"name":"Bo"})", 200, R"("message":"Request cancelled.")"},
			{"POST", "/api/friends/cancel", R"({"name":"Bo"})", 404, R"("error":)"},
			{"POST", "/api/presence", R"({"activity":"solo","hosting":true})", 200, R"("friendRequests":0)"},
			{"POST", "/api/invites", R"({"name":"Bo"})", 404, R"("error":)"},
			{"POST", "/api/invites/7/accept", "", 404, R"("error":)"},
			{"POST", "/api/invites/7/decline", "", 404, R"("error":)"},
			{"POST", "/api/friends/join", R"({"name":"Bo"})", 404, R"("error":)"},
			{"GET", "/api/join/ABC123", "", 404, R"("error":)"},
			{"POST", "/api/host", R"({"mode":"pvp","puid":"0123456789abcdef0123456789abcdef"})", 200, R"({"code":")"},
			{"POST", "/api/host/stop", "", 200, "{"},
			{"POST", "/api/eos/ticket", "", 200, R"({"ticket":")"},
			{"POST", "/api/match", R"({"mode":"coop","won":true})", 200, "{"},
			{"GET", "/api/presence", "", 405, R"("error":)"},
			{"POST", "/api/auth/logout", "", 200, "{"},
		};
		RawSiteClient& Client = Connect();
		for (const FEndpointCase& Case : Cases)
		{
			SCOPED_TRACE(std::string(Case.Method) + " " + Case.Target);
			const std::vector<SiteHeader> Json = {{"Content-Type", "application/json"}};
			// Each case first goes out without a token and must be refused with 401, which also
			// must not change anything: the call with the token comes next and expects its normal
			// result. The wrong method gives 405 either way, so it is judged before the token.
			EXPECT_EQ(Client.Request(Case.Method, Case.Target, *Case.Body ? Json : std::vector<SiteHeader>(), Case.Body).Status,
				Case.Status == 405 ? 405 : 401);
			std::vector<SiteHeader> Headers = {{"Authorization", "Bearer " + Token}};
			// This looks at the first character, which is the terminating zero for an empty body.
			if (*Case.Body)
			{
				Headers.insert(Headers.end(), Json.begin(), Json.end());
			}
			const RawSiteClient::FResponse Reply = Client.Request(Case.Method, Case.Target, Headers, Case.Body);
			EXPECT_EQ(Reply.Status, Case.Status);
			EXPECT_NE(Reply.Body.find(Case.Contains), std::string::npos) << Reply.Body;
		}
		// The last case signed out: the token is gone.
		EXPECT_EQ(Client.Request("GET", "/api/me", {{"Authorization", "Bearer " + Token}}).Status, 401);

		// Creating an account: a new name, the configured one with its password, a taken name.
		EXPECT_EQ(Client.Request("POST", "/api/auth/register", {}, R"({"name":"Cy","password":"c"})").Status, 201);
		EXPECT_EQ(Client.Request("POST", "/api/auth/login", {}, R"({"name":"cy","password":"c"})").Status, 200);
		// Registering an existing account with its own password counts as success, and only a
		// different password makes the name taken. A test can thus register an account that was
		// already set up.
		EXPECT_EQ(Client.Request("POST", "/api/auth/register", {}, R"({"name":"Ann","password":"pa55"})").Status, 201);
		EXPECT_EQ(Client.Request("POST", "/api/auth/register", {}, R"({"name":"ann","password":"other"})").Status, 409);
		// A body that cannot be parsed gives 400, which keeps it apart from a wrong password with
		// 401.
		EXPECT_EQ(Client.Request("POST", "/api/auth/login", {}, "not json").Status, 400);
	}

	TEST_F(StandInSiteTest, WebSocketUpgradeAndTextBothWays)
	{
		RawSiteClient& Client = Connect();
		const RawSiteClient::FResponse Upgrade = OpenRoom(Client);
		ASSERT_EQ(Upgrade.Status, 101);
		EXPECT_EQ(Upgrade.Header("Sec-WebSocket-Accept"), SampleAccept);
		EXPECT_EQ(Upgrade.Header("Upgrade"), "websocket");
		// The client may read the 101 before the site counts the socket as open. Without this wait
		// the SendText below could find no socket and return 0.
		ASSERT_TRUE(Site.WaitForSockets(1));
		const SiteRequest Request = Site.Requests().at(0);
		EXPECT_EQ(Request.Target, "/api/room/ABC123/ws?platform=app&v=3");
		EXPECT_EQ(Request.Header("Authorization"), "Bearer tok-1");

		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Text, R"({"t":"ping","c":1234})"));
		ASSERT_TRUE(Site.WaitForSocketMessages(1));
		EXPECT_EQ(Site.SocketMessages().at(0).Text, R"({"t":"ping","c":1234})");

		// The result is the number of sockets the text was sent to.
		EXPECT_EQ(Site.SendText(R"({"t":"welcome","id":3})"), 1u);
		const std::optional<RawSiteClient::FFrame> Frame = Client.ReadFrame();
		ASSERT_TRUE(Frame);
		EXPECT_EQ(Frame->Opcode, WebSocketFrames::Text);
		EXPECT_TRUE(Frame->bFinal);
		EXPECT_EQ(Frame->Payload, R"({"t":"welcome","id":3})");

		// A ping must come back as a pong with the same payload. It is not a message, so it is
		// read as a frame here and not looked up in the site's records.
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Ping, "p1"));
		const std::optional<RawSiteClient::FFrame> Pong = Client.ReadFrame();
		ASSERT_TRUE(Pong);
		EXPECT_EQ(Pong->Opcode, WebSocketFrames::Pong);
		EXPECT_EQ(Pong->Payload, "p1");
	}

	TEST_F(StandInSiteTest, FramesSentWithTheUpgradeAreRead)
	{
		RawSiteClient& Client = Connect();
		// The upgrade and the first frame go out in one write, so the site may receive the frame
		// together with the head. Bytes left over after the head must reach the frame reader or
		// the message would be lost. The Connection header also lists two values, so the site has
		// to look for Upgrade within it.
		ASSERT_TRUE(Client.Send("GET /api/room/QQ11WW/ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
			"Sec-WebSocket-Key: " + std::string(SampleKey) + "\r\nSec-WebSocket-Version: 13\r\n\r\n"
			+ RawSiteClient::EncodeFrame(WebSocketFrames::Text, R"({"t":"hello"})")));
		EXPECT_EQ(Client.ReadResponse().Status, 101);
		ASSERT_TRUE(Site.WaitForSocketMessages(1));
		EXPECT_EQ(Site.SocketMessages().at(0).Text, R"({"t":"hello"})");
	}

	TEST_F(StandInSiteTest, FragmentedMessagesAreJoinedAndSentInFragments)
	{
		RawSiteClient& Client = Connect();
		ASSERT_EQ(OpenRoom(Client).Status, 101);

		// A ping between the fragments is answered without breaking the message.
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Text, R"({"t":"in)", false));
		// Control frames may come between the fragments of a message, so the site must keep the
		// text gathered so far while it answers.
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Ping, ""));
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Continuation, R"(put","k":)", false));
		// The final flag is left at its default, which ends the message. The three pieces {"t":"in
		// and put","k": and 7} join to one text.
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Continuation, "7}"));
		ASSERT_TRUE(Site.WaitForSocketMessages(1));
		EXPECT_EQ(Site.SocketMessages().at(0).Text, R"({"t":"input","k":7})");
		EXPECT_EQ(Client.ReadFrame()->Opcode, WebSocketFrames::Pong);

		// The text is 322 bytes: 20 before the run of r, 300 in it and 2 after. Cut at 128 it
		// makes fragments of 128, 128 and 66 bytes, which is why three opcodes are expected.
		const std::string Long = R"({"t":"snap","rows":")" + std::string(300, 'r') + R"("})";
		ASSERT_EQ(Site.SendText(Long, 128), 1u);
		std::string Joined;
		std::vector<uint8_t> Opcodes;
		for (;;)
		{
			const std::optional<RawSiteClient::FFrame> Frame = Client.ReadFrame();
			// Ends the test when no frame arrives; the loop would otherwise have nothing to stop
			// it.
			ASSERT_TRUE(Frame);
			Opcodes.push_back(Frame->Opcode);
			Joined += Frame->Payload;
			if (Frame->bFinal)
			{
				break;
			}
		}
		// Only the first fragment carries the message type, and those after it are continuations.
		EXPECT_EQ(Opcodes, (std::vector<uint8_t>{WebSocketFrames::Text, WebSocketFrames::Continuation, WebSocketFrames::Continuation}));
		EXPECT_EQ(Joined, Long);
	}

	TEST_F(StandInSiteTest, WebSocketEndsAreSentAndRecorded)
	{
		// The site closes with a code and reason and waits for the client's answer.
		RawSiteClient& Closed = Connect();
		ASSERT_EQ(OpenRoom(Closed).Status, 101);
		ASSERT_TRUE(Site.WaitForSockets(1));
		// One socket is open at this point, and the result counts the sockets the close was sent
		// to.
		EXPECT_EQ(Site.CloseSockets(4000, "Room full"), 1u);
		const std::optional<RawSiteClient::FFrame> Close = Closed.ReadFrame();
		ASSERT_TRUE(Close);
		EXPECT_EQ(Close->Opcode, WebSocketFrames::Close);
		EXPECT_EQ(CloseCode(*Close), 4000);
		// The reason starts after the two bytes of the code.
		EXPECT_EQ(Close->Payload.substr(2), "Room full");
		// The client's own close frame completes the handshake, after which the site ends the
		// connection.
		ASSERT_TRUE(Closed.SendFrame(WebSocketFrames::Close, ClosePayload(4000, "")));
		EXPECT_TRUE(Closed.WaitForClose());

		// The client closes: the site answers with the same code.
		RawSiteClient& Leaving = Connect();
		ASSERT_EQ(OpenRoom(Leaving).Status, 101);
		ASSERT_TRUE(Leaving.SendFrame(WebSocketFrames::Close, ClosePayload(1000, "left")));
		const std::optional<RawSiteClient::FFrame> Echo = Leaving.ReadFrame();
		ASSERT_TRUE(Echo);
		EXPECT_EQ(Echo->Opcode, WebSocketFrames::Close);
		EXPECT_EQ(CloseCode(*Echo), 1000);
		EXPECT_TRUE(Leaving.WaitForClose());

		// The site drops the connection without a close frame.
		RawSiteClient& Dropped = Connect();
		ASSERT_EQ(OpenRoom(Dropped).Status, 101);
		// The wait counts sockets opened since the start, including the two that have ended, so
		// the third connection makes it 3. DropSockets counts open ones only and returns 1.
		ASSERT_TRUE(Site.WaitForSockets(3));
		EXPECT_EQ(Site.DropSockets(), 1u);
		EXPECT_FALSE(Dropped.ReadFrame());

		// The ends are recorded in the order in which they happened. The checks by index rely on
		// each connection being finished before the next one is opened.
		ASSERT_TRUE(Site.WaitForSocketEnds(3));
		const std::vector<SiteSocketEnd> Ends = Site.SocketEnds();
		EXPECT_EQ(Ends[0].Code, 4000);
		EXPECT_EQ(Ends[0].Reason, "Room full");
		EXPECT_FALSE(Ends[0].bByClient);
		EXPECT_EQ(Ends[1].Code, 1000);
		EXPECT_EQ(Ends[1].Reason, "left");
		EXPECT_TRUE(Ends[1].bByClient);
		// 1006 stands for a connection that ended without a close frame; it is a local result and
		// is never sent in one.
		EXPECT_EQ(Ends[2].Code, 1006);
		EXPECT_EQ(Site.OpenSocketCount(), 0u);
	}

	struct FFaultCase
	{
		const char* Name;
		uint8_t Opcode;
		std::string Payload;
		// Clients must mask their frames, so false makes a frame that is faulty whatever it holds.
		bool bMasked;
		uint16_t Expected;
	};

	TEST_F(StandInSiteTest, FaultyClientFramesCloseWithTheirCode)
	{
		// 1002 is a protocol error, 1003 a kind of data that is not accepted and 1007 text that is
		// not valid. In the third case 0xc3 opens a two-byte UTF-8 character, but 0x28 cannot be
		// its second byte.
		const FFaultCase Cases[] = {
			{"unmasked", WebSocketFrames::Text, "{}", false, 1002},
			{"binary", WebSocketFrames::Binary, "{}", true, 1003},
			{"not UTF-8", WebSocketFrames::Text, "\xc3\x28", true, 1007},
			{"continuation without a start", WebSocketFrames::Continuation, "{}", true, 1002},
		};
		for (const FFaultCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// A new connection for each case, since the site closes the one that sent the fault.
			RawSiteClient& Client = Connect();
			ASSERT_EQ(OpenRoom(Client).Status, 101);
			ASSERT_TRUE(Client.SendFrame(Case.Opcode, Case.Payload, true, Case.bMasked));
			const std::optional<RawSiteClient::FFrame> Close = Client.ReadFrame();
			ASSERT_TRUE(Close);
			EXPECT_EQ(Close->Opcode, WebSocketFrames::Close);
			EXPECT_EQ(CloseCode(*Close), Case.Expected);
			EXPECT_TRUE(Client.WaitForClose());
		}
		// A faulty frame must not be recorded as a message before the socket is closed.
		EXPECT_TRUE(Site.SocketMessages().empty());
	}

	TEST_F(StandInSiteTest, UpgradeCanBeRefused)
	{
		// A scripted reply takes precedence over the built-in upgrade, so the room request is
		// answered as plain HTTP and no socket is opened.
		Site.Script("GET", "/api/room/*", SiteReply::Json(403, R"({"error":"Room full"})"));
		RawSiteClient& Client = Connect();
		const RawSiteClient::FResponse Refused = OpenRoom(Client);
		EXPECT_EQ(Refused.Status, 403);
		EXPECT_EQ(Refused.Body, R"({"error":"Room full"})");
		EXPECT_FALSE(Refused.Header("Sec-WebSocket-Accept"));
		EXPECT_EQ(Site.OpenSocketCount(), 0u);
		// With no socket open, sending is no error and reports 0 receivers.
		EXPECT_EQ(Site.SendText("{}"), 0u);
	}

	// Stands outside the fixture because that starts its site without TLS. The requests are the
	// same as on a plain connection, which shows that HTTP and websocket frames both pass through
	// the encrypted one.
	TEST(StandInSiteTls, TrustedCertificateCarriesHttpsAndWss)
	{
		StandInSite Site;
		const uint16_t Port = Site.Start(ESiteTls::Trusted);
		ASSERT_NE(Port, 0);
		EXPECT_EQ(Site.Url(), "https://127.0.0.1:" + std::to_string(Port));

		RawSiteClient Client;
		// Passing the site's certificate makes the client accept it as trusted.
		ASSERT_TRUE(Client.Connect(Port, StandInSite::TrustedCertificatePem()));
		EXPECT_EQ(Client.Request("GET", "/api/nothing").Status, 404);
		const RawSiteClient::FResponse Upgrade = Client.Request("GET", "/api/room/XY12ZT/ws?platform=app&v=3", {
			{"Upgrade", "websocket"}, {"Connection", "Upgrade"}, {"Sec-WebSocket-Key", SampleKey}, {"Sec-WebSocket-Version", "13"}});
		ASSERT_EQ(Upgrade.Status, 101);
		ASSERT_TRUE(Client.SendFrame(WebSocketFrames::Text, R"({"t":"hello"})"));
		ASSERT_TRUE(Site.WaitForSocketMessages(1));
		EXPECT_EQ(Site.SocketMessages().at(0).Text, R"({"t":"hello"})");
		ASSERT_EQ(Site.SendText(R"({"t":"welcome"})"), 1u);
		const std::optional<RawSiteClient::FFrame> Frame = Client.ReadFrame();
		ASSERT_TRUE(Frame);
		EXPECT_EQ(Frame->Payload, R"({"t":"welcome"})");
	}

	TEST(StandInSiteTls, UntrustedCertificateFailsVerification)
	{
		StandInSite Site;
		const uint16_t Port = Site.Start(ESiteTls::Untrusted);
		ASSERT_NE(Port, 0);
		RawSiteClient Client;
		// The client trusts the same certificate as in the test above, but the site presents
		// another one. Connect therefore fails during the handshake, before any HTTP is sent, and
		// the site has no request on record.
		EXPECT_FALSE(Client.Connect(Port, StandInSite::TrustedCertificatePem()));
		EXPECT_TRUE(Site.Requests().empty());
	}
}
