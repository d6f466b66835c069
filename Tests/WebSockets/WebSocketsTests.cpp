#include "CoreTickerPump.h"
#include "IWebSocket.h"
#include "Misc/TestClock.h"
#include "Modules/ModuleManager.h"
#include "ScopedProxyEnvironment.h"
#include "ScopedTempDir.h"
#include "SilentLoopbackListener.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestHostResolver.h"
#include "UnusedLoopbackPort.h"
#include "WebSocketsModule.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace
{
	// Everything a socket reported, in order.
	struct FSocketLog
	{
		// A count and not a flag, so that a repeated OnConnected shows up as 2.
		int32 Connected = 0;
		std::vector<std::string> Errors;
		std::vector<std::string> Messages;
		// One OnClosed call with its three arguments; keeping a list lets tests prove that a close
		// is reported once.
		struct FClose
		{
			int32 Code = 0;
			std::string Reason;
			bool bWasClean = false;
		};
		std::vector<FClose> Closes;

		// The total over the four kinds of event. Zero means nothing has been reported yet, and a
		// total above zero is what most waits look for, so that an unexpected error ends the wait
		// at once instead of running into the timeout.
		int32 Events() const { return Connected + static_cast<int32>(Errors.size() + Messages.size() + Closes.size()); }

		// Call this before Connect, or early events may be missed. The handlers capture this log's
		// address, so the log must stay where it is, not be copied or moved, for as long as the
		// socket can still report.
		void Watch(IWebSocket& Socket)
		{
			Socket.OnConnected().AddLambda([this]() { ++Connected; });
			Socket.OnConnectionError().AddLambda([this](const FString& Error) { Errors.push_back(Utf8(Error)); });
			Socket.OnMessage().AddLambda([this](const FString& Message) { Messages.push_back(Utf8(Message)); });
			Socket.OnClosed().AddLambda([this](int32 Code, const FString& Reason, bool bWasClean)
			{
				Closes.push_back(FClose{Code, Utf8(Reason), bWasClean});
			});
		}
	};

	// Starts with a slash so that it can follow "host:port" directly. The query is part of it, and
	// tests compare the whole string with the target the site received.
	const char* const RoomPath = "/api/room/ABC123/ws?platform=app&v=3";

	class WebSocketTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Start gives 0 on failure. A fatal failure in SetUp makes googletest skip the test
			// body, so the tests can rely on a running site.
			ASSERT_NE(Site.Start(), 0);
		}

		void TearDown() override
		{
			// The certificate setting belongs to the module, which lives on after this fixture, so
			// it is put back here for the next test.
			FWebSocketsModule::Get().SetCACertificatePem(FString());
		}

		// A socket to the room, connected, with its events in SocketLog.
		TSharedPtr<IWebSocket> ConnectToRoom(FSocketLog& SocketLog)
		{
			TMap<FString, FString> Headers;
			Headers.Add(TEXT("Authorization"), TEXT("Bearer tok-1"));
			const std::string Base = "ws" + Site.Url().substr(4);
			TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8(Base + RoomPath), FString(), Headers);
			SocketLog.Watch(*Socket);
			Socket->Connect();
			// Connect must not call handlers from inside itself; the first event may come only
			// once the ticker is pumped. This also requires an empty log on entry.
			EXPECT_EQ(SocketLog.Events(), 0);
			// These checks are EXPECT because googletest's ASSERT macros need a function returning
			// void. A failed connection therefore still returns the socket, and the test body goes
			// on.
			EXPECT_TRUE(PumpCoreTickerUntil([&]() { return SocketLog.Events() > 0; }));
			EXPECT_EQ(SocketLog.Connected, 1);
			EXPECT_TRUE(Socket->IsConnected());
			return Socket;
		}

		TSharedPtr<IWebSocket> ConnectToRoom() { return ConnectToRoom(Log); }

		StandInSite Site;
		// As a fixture member this outlives the sockets held as locals in a test body, so handlers
		// bound to it keep a valid target while those sockets are torn down.
		FSocketLog Log;
	};
}

TEST(WebSocketsModuleTest, LoadsThroughTheModuleManager)
{
	IModuleInterface* Module = FModuleManager::Get().LoadModule(TEXT("WebSockets"));
	ASSERT_NE(Module, nullptr);
	// The manager must hand out the very object that Get() returns; a second instance would have
	// its own settings.
	EXPECT_EQ(Module, static_cast<IModuleInterface*>(&FWebSocketsModule::Get()));
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("WebSockets")));
}

TEST_F(WebSocketTest, ExchangesMessagesAndClosesWithCodeAndReason)
{
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	ASSERT_EQ(Site.Requests().size(), 1u);
	const SiteRequest Upgrade = Site.Requests()[0];
	EXPECT_EQ(Upgrade.Target, RoomPath);
	EXPECT_EQ(Upgrade.Header("Authorization").value_or(""), "Bearer tok-1");

	// Messages go out whole and in order, also one larger than a socket write.
	const std::u16string Bulk(300 * 1024, u'b');
	// The escape is one UTF-16 unit but two UTF-8 bytes, C3 B6, which the site must receive; a
	// narrowing or Latin-1 conversion would fail here.
	Socket->Send(TEXT("{\"t\":\"hello\",\"name\":\"J\u00f6rg\"}"));
	Socket->Send(FString(Bulk));
	Socket->Send(TEXT("third"));
	// The one event is the earlier OnConnected; the three sends have reported nothing.
	EXPECT_EQ(Log.Events(), 1);
	// Sending happens as the engine loop services the socket.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketMessages().size() == 3; }));
	const std::vector<SiteSocketMessage> Received = Site.SocketMessages();
	EXPECT_EQ(Received[0].Text, "{\"t\":\"hello\",\"name\":\"J\xc3\xb6rg\"}");
	EXPECT_EQ(Received[1].Text, std::string(Bulk.size(), 'b'));
	EXPECT_EQ(Received[2].Text, "third");

	// A large message in many fragments arrives whole, after a small one, in order.
	std::string Large(600 * 1024, 'x');
	// Marks every 997th byte with a letter that moves on by 9 in the alphabet each time (997 % 26
	// = 9): a, j, s, b and so on. The step is shorter than the 1000-byte fragments used below, so
	// each of the 615 fragments carries a mark, and a lost or misplaced one is likely to spoil the
	// comparison.
	for (size_t Index = 0; Index < Large.size(); Index += 997)
	{
		Large[Index] = static_cast<char>('a' + Index % 26);
	}
	// The euro sign takes three UTF-8 bytes, E2 82 AC, and must survive the way into FString and
	// back. The returned 1 matches the single open socket.
	EXPECT_EQ(Site.SendText("{\"t\":\"state\",\"v\":\"\xe2\x82\xac\"}"), 1u);
	EXPECT_EQ(Site.SendText(Large, 1000), 1u);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Messages.size() == 2; }));
	EXPECT_EQ(Log.Messages[0], "{\"t\":\"state\",\"v\":\"\xe2\x82\xac\"}");
	EXPECT_EQ(Log.Messages[1], Large);

	Socket->Close(4000, TEXT("left"));
	// Close only starts the closing handshake; OnClosed has to wait for the ticker.
	EXPECT_TRUE(Log.Closes.empty());
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketEnds().size() == 1; }));
	const SiteSocketEnd End = Site.SocketEnds()[0];
	EXPECT_TRUE(End.bByClient);
	EXPECT_EQ(End.Code, 4000);
	EXPECT_EQ(End.Reason, "left");
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Closes.empty(); }));
	EXPECT_EQ(Log.Closes[0].Code, 4000);
	EXPECT_EQ(Log.Closes[0].Reason, "left");
	EXPECT_TRUE(Log.Closes[0].bWasClean);
	EXPECT_FALSE(Socket->IsConnected());
	// Extra turns after the close, so that a second OnClosed or a late error would be caught.
	PumpCoreTickerFor(0.2);
	EXPECT_EQ(Log.Closes.size(), 1u);
	EXPECT_TRUE(Log.Errors.empty());
}

TEST_F(WebSocketTest, ClosedBySiteOrDropped)
{
	// One way for the connection to end from the site's side, and what the client must then
	// report.
	struct FCase
	{
		const char* Name;
		std::function<size_t(StandInSite&)> End;
		// For the dropped case this is 1006, which the WebSocket protocol reserves for a
		// connection lost without a close frame. It is never sent on the wire, so the client has
		// to supply it itself.
		int32 Code;
		std::string Reason;
		bool bWasClean;
	};
	const FCase Cases[] = {
		{"closed with a reason", [](StandInSite& InSite) { return InSite.CloseSockets(4001, "The host left."); }, 4001, "The host left.", true},
		{"closed normally", [](StandInSite& InSite) { return InSite.CloseSockets(1000, ""); }, 1000, "", true},
		{"dropped", [](StandInSite& InSite) { return InSite.DropSockets(); }, 1006, "", false},
	};
	for (const FCase& Case : Cases)
	{
		// Empties the log in place. ConnectToRoom expects no events before it pumps, so the
		// previous case's entries would make it fail.
		Log = FSocketLog();
		TSharedPtr<IWebSocket> Socket = ConnectToRoom();
		ASSERT_TRUE(Socket.IsValid());
		EXPECT_EQ(Case.End(Site), 1u) << Case.Name;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Closes.empty(); })) << Case.Name;
		EXPECT_EQ(Log.Closes[0].Code, Case.Code) << Case.Name;
		EXPECT_EQ(Log.Closes[0].Reason, Case.Reason) << Case.Name;
		EXPECT_EQ(Log.Closes[0].bWasClean, Case.bWasClean) << Case.Name;
		EXPECT_FALSE(Socket->IsConnected()) << Case.Name;
		PumpCoreTickerFor(0.1);
		EXPECT_EQ(Log.Closes.size(), 1u) << Case.Name;
		EXPECT_TRUE(Log.Errors.empty()) << Case.Name;
	}
}

// A message past the client's limit (16 MiB) is refused: the client closes with 1009.
TEST_F(WebSocketTest, OversizedMessageClosesWithMessageTooBig)
{
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	// 17 MiB is 17,825,792 bytes against a limit of 16,777,216. It goes out in pieces of 64 KiB,
	// each far below the limit, so the client has to add up the size across the fragments of a
	// message.
	EXPECT_EQ(Site.SendText(std::string(17 * 1024 * 1024, 'z'), 64 * 1024), 1u);
	// Up to 17 MiB has to pass through the ticker, hence a longer limit than the default.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Closes.empty(); }, 20.0));
	EXPECT_EQ(Log.Closes[0].Code, 1009);
	// The client broke off the connection itself, so the close counts as unclean even though the
	// site receives a proper code.
	EXPECT_FALSE(Log.Closes[0].bWasClean);
	EXPECT_TRUE(Log.Messages.empty());
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Site.SocketEnds().empty(); }));
	EXPECT_EQ(Site.SocketEnds()[0].Code, 1009);
	EXPECT_TRUE(Site.SocketEnds()[0].bByClient);
}

// A socket that never opens reports one connection error and nothing else.
TEST_F(WebSocketTest, FailureBeforeOpeningGivesOnlyAConnectionError)
{
	// Three ways for a peer to spoil the handshake: a valid HTTP reply that is not an upgrade, a
	// connection cut without a reply, and bytes that are not HTTP.
	Site.Script("GET", "/api/room/DENIED/ws", SiteReply::Json(401, R"({"error":"no"})"));
	Site.Script("GET", "/api/room/DROP/ws", SiteReply::Dropped());
	Site.Script("GET", "/api/room/JUNK/ws", SiteReply::GarbageBytes("\x01\x02 not http\r\n\r\n"));
	const std::string Port = std::to_string(Site.GetPort());
	// The first address has no listener and the next three reach the scripted replies. Most of the
	// rest are malformed or not allowed: an unclosed IPv6 bracket, a fragment (which WebSocket
	// addresses may not have), a wrong scheme, a raw space, user information, and port 99999,
	// above the maximum of 65535.
	const std::string Addresses[] = {
		"ws://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + RoomPath,
		"ws://127.0.0.1:" + Port + "/api/room/DENIED/ws",
		"ws://127.0.0.1:" + Port + "/api/room/DROP/ws",
		"ws://127.0.0.1:" + Port + "/api/room/JUNK/ws",
		"ws://[::1:" + Port + RoomPath,
		"ws://127.0.0.1:" + Port + RoomPath + "#fragment",
		"http://127.0.0.1:" + Port + RoomPath,
		"ws://127.0.0.1:" + Port + "/api/room/a b/ws",
		"ws://user@127.0.0.1:" + Port + RoomPath,
		"ws://127.0.0.1:99999/",
		"",
	};
	for (const std::string& Address : Addresses)
	{
		// A fresh log for each address, declared before the socket so that it is destroyed after
		// it.
		FSocketLog Failed;
		TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8(Address));
		Failed.Watch(*Socket);
		Socket->Connect();
		// Even an address that can be rejected by reading it must not report from inside Connect.
		// Callers thus get the same late error whatever the cause.
		EXPECT_EQ(Failed.Events(), 0) << Address;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Failed.Events() > 0; })) << Address;
		// Gives a second error, or an OnClosed following the error, time to appear.
		PumpCoreTickerFor(0.1);
		EXPECT_EQ(Failed.Errors.size(), 1u) << Address;
		// The emptiness test comes first, so Errors[0] is read only when it exists. The error must
		// also carry some text.
		EXPECT_FALSE(Failed.Errors.empty() || Failed.Errors[0].empty()) << Address;
		EXPECT_EQ(Failed.Connected, 0) << Address;
		EXPECT_TRUE(Failed.Closes.empty()) << Address;
		EXPECT_FALSE(Socket->IsConnected()) << Address;
	}
	// No failed attempt may leave an upgraded socket behind on the site.
	EXPECT_EQ(Site.OpenSocketCount(), 0u);
}

TEST_F(WebSocketTest, UpgradeHeaderThatWouldInjectIsRefused)
{
	TMap<FString, FString> Headers;
	// The CR LF inside the value would end the Authorization line and make the remainder a header
	// of its own.
	Headers.Add(TEXT("Authorization"), TEXT("Bearer x\r\nX-Injected: 1"));
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("ws" + Site.Url().substr(4) + RoomPath), FString(), Headers);
	Log.Watch(*Socket);
	Socket->Connect();
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }));
	EXPECT_EQ(Log.Errors.size(), 1u);
	EXPECT_EQ(Log.Connected, 0);
	PumpCoreTickerFor(0.1);
	// The refusal has to come before anything is sent, so the site sees no request at all, not
	// even one with the header left out.
	EXPECT_TRUE(Site.Requests().empty());
}

// Closing a socket that is still connecting aborts it: no OnConnected, no event at all.
TEST_F(WebSocketTest, CloseWhileConnectingAborts)
{
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("ws" + Site.Url().substr(4) + RoomPath));
	Log.Watch(*Socket);
	Socket->Connect();
	Socket->Close(1000, TEXT("left"));
	// Long enough for a loopback handshake that was not really aborted to finish and show itself.
	PumpCoreTickerFor(0.3);
	EXPECT_EQ(Log.Events(), 0);
	EXPECT_FALSE(Socket->IsConnected());
	EXPECT_EQ(Site.OpenSocketCount(), 0u);
}

// Dropping the last reference inside an event is safe, and later events of that socket stop.
TEST_F(WebSocketTest, SocketReleasedInsideItsOwnEvent)
{
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	int32 Messages = 0;
	// Added beside the log's own handler. It captures the test's pointer by reference, so Reset
	// drops the reference the test holds while the socket is still in the middle of its broadcast.
	Socket->OnMessage().AddLambda([&](const FString&)
	{
		++Messages;
		Socket.Reset();
	});
	EXPECT_EQ(Site.SendText("one"), 1u);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Messages > 0; }));
	EXPECT_FALSE(Socket.IsValid());
	// Close was never called here, so letting go of the socket must by itself end the connection
	// at the site.
	EXPECT_TRUE(Site.WaitForSocketEnds(1));
	PumpCoreTickerFor(0.1);
	EXPECT_EQ(Messages, 1);
}

TEST(SecureWebSocketTest, CertificateIsChecked)
{
	// Pairs the certificate the site presents with whether the client is told to trust the test
	// certificate.
	struct FCase
	{
		ESiteTls Tls;
		bool bTrustTestCertificate;
		bool bExpectConnected;
	};
	// Only the matching pair may connect. The second case shows that the site's certificate is not
	// accepted by default, the third that trusting the test certificate does not let another one
	// through.
	const FCase Cases[] = {
		{ESiteTls::Trusted, true, true},
		{ESiteTls::Trusted, false, false},
		{ESiteTls::Untrusted, true, false},
	};
	for (const FCase& Case : Cases)
	{
		StandInSite Site;
		ASSERT_NE(Site.Start(Case.Tls), 0);
		ASSERT_EQ(Site.Url().rfind("https://", 0), 0u);
		FWebSocketsModule::Get().SetCACertificatePem(Case.bTrustTestCertificate ? FromUtf8(StandInSite::TrustedCertificatePem()) : FString());
		// Here five characters are dropped, because the site's address starts with "https".
		TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("wss" + Site.Url().substr(5) + RoomPath));
		// Cleared before Connect, yet the first case must still connect: a socket takes its
		// certificate setting when it is created, and later changes do not reach it.
		FWebSocketsModule::Get().SetCACertificatePem(FString());
		FSocketLog Log;
		Log.Watch(*Socket);
		Socket->Connect();
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }));
		// Labels a failure with the enum's number and the trust setting, such as "1 trusted".
		const std::string Name = std::to_string(static_cast<int>(Case.Tls)) + (Case.bTrustTestCertificate ? " trusted" : " untrusted");
		EXPECT_EQ(Log.Connected, Case.bExpectConnected ? 1 : 0) << Name;
		EXPECT_EQ(Log.Errors.size(), Case.bExpectConnected ? 0u : 1u) << Name;
		if (Case.bExpectConnected)
		{
			Socket->Send(TEXT("over tls"));
			ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketMessages().size() == 1; }));
			EXPECT_EQ(Site.SocketMessages()[0].Text, "over tls");
			EXPECT_EQ(Site.SendText("back"), 1u);
			ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Messages.empty(); }));
			EXPECT_EQ(Log.Messages[0], "back");
		}
	}
}

// A server that takes the connection but never answers the upgrade: one connection error when
// the handshake time limit (15 s on the engine clock) passes, and nothing before.
TEST_F(WebSocketTest, UpgradeNeverAnsweredEndsInAConnectionErrorAtTheTimeLimit)
{
	// Replaces the engine clock before the socket exists, so the handshake limit is measured on a
	// clock the test moves by hand and 15 seconds need not really pass.
	FTestClock Clock(1000.0);
	FSilentLoopbackListener Silent;
	ASSERT_NE(Silent.GetPort(), 0);
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("ws://127.0.0.1:" + std::to_string(Silent.GetPort()) + RoomPath));
	Log.Watch(*Socket);
	Socket->Connect();
	// Lets the connection be made and the upgrade request go out first, so that the time advanced
	// next counts against a handshake already waiting.
	PumpCoreTickerFor(0.3);
	// Brings the elapsed time to 14.9, just inside the limit, where nothing may be reported. The
	// later step of 0.2 makes it 15.1 and must trigger the error.
	Clock.Advance(14.9);
	PumpCoreTickerFor(0.1);
	EXPECT_EQ(Log.Events(), 0);
	Clock.Advance(0.2);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }, 2.0));
	PumpCoreTickerFor(0.1);
	EXPECT_EQ(Log.Errors.size(), 1u);
	EXPECT_EQ(Log.Connected, 0);
	EXPECT_TRUE(Log.Closes.empty());
	EXPECT_FALSE(Socket->IsConnected());
}

// A close is clean only when the peer answers with its close frame; a peer that never does ends
// the socket unclean when the closing time limit (5 s on the engine clock) passes.
TEST_F(WebSocketTest, CloseIsCleanOnlyWhenThePeerAnswers)
{
	FTestClock Clock(1000.0);
	// SetUp has already started the site, so it is stopped and started again for the changed
	// settings to be in place before the socket connects.
	Site.Stop();
	SiteConnection::FSettings Settings;
	Settings.bAnswerCloseFrames = false;
	Site.SetConnectionSettings(Settings);
	ASSERT_NE(Site.Start(), 0);
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	Socket->Close(4000, TEXT("left"));
	// The site reads the close frame and its code although it does not answer, so what stays
	// missing is the peer's half of the closing handshake.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketEnds().size() == 1; }));
	EXPECT_EQ(Site.SocketEnds()[0].Code, 4000);
	PumpCoreTickerFor(0.3);
	// 4.9 is still inside the closing limit, so the socket must go on waiting; another 0.2 gives
	// 5.1 and ends it.
	Clock.Advance(4.9);
	PumpCoreTickerFor(0.1);
	EXPECT_TRUE(Log.Closes.empty());
	Clock.Advance(0.2);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Closes.empty(); }, 2.0));
	// No close frame came back, so the code and reason reported are the ones the client passed to
	// Close.
	EXPECT_EQ(Log.Closes[0].Code, 4000);
	EXPECT_EQ(Log.Closes[0].Reason, "left");
	EXPECT_FALSE(Log.Closes[0].bWasClean);
	PumpCoreTickerFor(0.1);
	EXPECT_EQ(Log.Closes.size(), 1u);
	EXPECT_TRUE(Log.Errors.empty());
}

// An owner may let go of a socket as soon as it has asked to close: the close frame still goes
// out, and the socket goes once the peer has answered.
TEST_F(WebSocketTest, ASocketLetGoWhileClosingStillCloses)
{
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	// Observes the socket's lifetime without keeping it alive.
	const TWeakPtr<IWebSocket> Watched = Socket;
	Socket->Close(1000, TEXT("left"));
	Socket.Reset();
	// The test's own reference is gone, so something else must hold the socket until the close is
	// finished; otherwise the close frame might never be sent.
	EXPECT_TRUE(Watched.IsValid());
	// Both conditions are waited for together, because the site can record the end before the
	// client has handled the answer and let the socket go.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketEnds().size() == 1 && !Watched.IsValid(); }));
	EXPECT_EQ(Site.SocketEnds()[0].Code, 1000);
	EXPECT_EQ(Site.SocketEnds()[0].Reason, "left");
	EXPECT_TRUE(Site.SocketEnds()[0].bByClient);
}

// Sockets live side by side: one made while another is open closes and goes first, and the
// other still carries messages both ways (its own connection and TLS set-up are left whole and
// are given back in full when it goes as well).
TEST_F(WebSocketTest, SocketsOpenSideBySideEachGoWhole)
{
	// A log of its own for the first socket; the second uses the fixture's, so an event delivered
	// to the wrong socket is noticed.
	FSocketLog FirstLog;
	TSharedPtr<IWebSocket> First = ConnectToRoom(FirstLog);
	ASSERT_TRUE(First.IsValid());
	TSharedPtr<IWebSocket> Second = ConnectToRoom();
	ASSERT_TRUE(Second.IsValid());
	ASSERT_EQ(Site.OpenSocketCount(), 2u);

	const TWeakPtr<IWebSocket> FirstWatched = First;
	First->Close(1000, TEXT("first"));
	First.Reset();
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketEnds().size() == 1 && !FirstWatched.IsValid(); }));
	EXPECT_EQ(Site.SocketEnds()[0].Reason, "first");
	// OnClosed still reaches the handlers after the owner has let go, since the socket lives on
	// until its close completes.
	ASSERT_EQ(FirstLog.Closes.size(), 1u);
	EXPECT_TRUE(FirstLog.Closes[0].bWasClean);

	Second->Send(TEXT("still here"));
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.SocketMessages().size() == 1; }));
	EXPECT_EQ(Site.SocketMessages()[0].Text, "still here");
	// The result is 1 and no longer 2, as the site now has just the second socket open.
	EXPECT_EQ(Site.SendText("to the second"), 1u);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Messages.empty(); }));
	EXPECT_EQ(Log.Messages, std::vector<std::string>{"to the second"});

	Second->Close(1000, TEXT("second"));
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return !Log.Closes.empty(); }));
	EXPECT_EQ(Log.Closes[0].Reason, "second");
	EXPECT_TRUE(Log.Closes[0].bWasClean);
	EXPECT_TRUE(Log.Errors.empty());
	EXPECT_TRUE(FirstLog.Errors.empty());
	EXPECT_TRUE(FirstLog.Messages.empty());
}

// A proxy named by the environment never sees a websocket to this machine.
TEST_F(WebSocketTest, LoopbackGoesDirectWhateverProxyTheEnvironmentNames)
{
	// Accepts connections but never answers, so a socket wrongly sent through it could not connect
	// and would also leave a trace.
	FSilentLoopbackListener Proxy;
	ASSERT_NE(Proxy.GetPort(), 0);
	// Has to be in place before the socket is created, and lasts until the end of the test.
	const FScopedProxyEnvironment Environment(Proxy.GetPort());
	TSharedPtr<IWebSocket> Socket = ConnectToRoom();
	ASSERT_TRUE(Socket.IsValid());
	ASSERT_EQ(Site.Requests().size(), 1u);
	EXPECT_EQ(Site.Requests()[0].Header("Authorization").value_or(""), "Bearer tok-1");
	EXPECT_EQ(Proxy.TakeConnections(), 0u);
}

// Another host goes through the proxy the environment names, which is asked for it by name: the
// name is not looked up here.
TEST_F(WebSocketTest, OtherHostsGoThroughTheEnvironmentsProxyByName)
{
	FSilentLoopbackListener Proxy;
	ASSERT_NE(Proxy.GetPort(), 0);
	const FScopedProxyEnvironment Environment(Proxy.GetPort());
	// Atomic because a look-up can run on a thread other than the one pumping the ticker.
	std::atomic<int32> Lookups{0};
	// Would answer with loopback if asked, so a local look-up is counted instead of going out to
	// real DNS.
	const FTestHostResolver Resolver([&Lookups](const FString&)
	{
		++Lookups;
		return FString(TEXT("127.0.0.1"));
	});
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8(std::string("ws://room.example:8080") + RoomPath));
	Log.Watch(*Socket);
	Socket->Connect();
	std::string Head;
	// The listener gives no reply to the request, so the socket stays in its handshake and the log
	// is still empty below.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Proxy.TryReadRequestHead(Head); }));
	// Plain ws is tunnelled with CONNECT too, and the name with its port goes to the proxy
	// unresolved.
	EXPECT_EQ(Head.substr(0, Head.find("\r\n")), "CONNECT room.example:8080 HTTP/1.1");
	EXPECT_EQ(Lookups.load(), 0);
	EXPECT_EQ(Log.Events(), 0);
	EXPECT_TRUE(Site.Requests().empty());
}

// Connect returns while the host name is still being looked up; the connection then goes to the
// address found, with the name in the Host header.
TEST_F(WebSocketTest, ConnectDoesNotWaitForTheHostLookup)
{
	// Two signals cross between the test and the look-up: Asked tells the test that the look-up
	// has begun, and Release lets it finish. The shared future can be copied, so the resolver's
	// lambda holds its own.
	std::promise<void> Release;
	std::shared_future<void> Released = Release.get_future().share();
	std::promise<std::string> Asked;
	std::future<std::string> AskedFor = Asked.get_future();
	const FTestHostResolver Resolver([Released, &Asked](const FString& HostName)
	{
		// A promise can be set once and throws on a second try, so this resolver allows for a
		// single look-up.
		Asked.set_value(Utf8(HostName));
		// Bounded, so that a Connect that waited for the look-up fails instead of hanging.
		return Released.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? FString(TEXT("127.0.0.1")) : FString();
	});
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("ws://slow-host.test:" + std::to_string(Site.GetPort()) + RoomPath));
	Log.Watch(*Socket);
	Socket->Connect();
	// Waits without pumping, so the look-up must have been started by Connect itself and run on
	// another thread.
	ASSERT_EQ(AskedFor.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	EXPECT_EQ(AskedFor.get(), "slow-host.test");
	// The ticker keeps turning while the look-up is still blocked, and no request may reach the
	// site yet.
	PumpCoreTickerFor(0.2);
	EXPECT_EQ(Log.Events(), 0);
	EXPECT_TRUE(Site.Requests().empty());

	Release.set_value();
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }));
	EXPECT_EQ(Log.Connected, 1);
	ASSERT_EQ(Site.Requests().size(), 1u);
	// The port is included because it is not the default one for ws.
	EXPECT_EQ(Site.Requests()[0].Header("Host").value_or(""), "slow-host.test:" + std::to_string(Site.GetPort()));
	EXPECT_EQ(Site.Requests()[0].Target, RoomPath);
}

TEST_F(WebSocketTest, HostWithoutAddressGivesAConnectionError)
{
	// An empty result stands for a name that has no address.
	const FTestHostResolver Resolver([](const FString&) { return FString(); });
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("ws://nowhere.test:" + std::to_string(Site.GetPort()) + RoomPath));
	Log.Watch(*Socket);
	Socket->Connect();
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }));
	EXPECT_EQ(Log.Errors.size(), 1u);
	EXPECT_EQ(Log.Connected, 0);
	EXPECT_TRUE(Site.Requests().empty());
}

// The certificate is checked against the host of the address, not the address it resolved to.
TEST(SecureWebSocketTest, CertificateIsCheckedAgainstTheHostName)
{
	struct FCase
	{
		const char* Host;
		bool bExpectConnected;
	};
	// The resolver sends any name it is asked for to loopback, so the cases reach the same site
	// with the same certificate and differ only in the host as written. "other.test" therefore
	// fails on its name alone.
	const FCase Cases[] = {
		{"localhost", true},
		{"127.0.0.1", true},
		{"other.test", false},
	};
	StandInSite Site;
	ASSERT_NE(Site.Start(ESiteTls::Trusted), 0);
	const FTestHostResolver Resolver([](const FString&) { return FString(TEXT("127.0.0.1")); });
	for (const FCase& Case : Cases)
	{
		FWebSocketsModule::Get().SetCACertificatePem(FromUtf8(StandInSite::TrustedCertificatePem()));
		TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("wss://" + std::string(Case.Host) + ":" + std::to_string(Site.GetPort()) + RoomPath));
		FWebSocketsModule::Get().SetCACertificatePem(FString());
		FSocketLog Log;
		Log.Watch(*Socket);
		Socket->Connect();
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; })) << Case.Host;
		EXPECT_EQ(Log.Connected, Case.bExpectConnected ? 1 : 0) << Case.Host;
		EXPECT_EQ(Log.Errors.size(), Case.bExpectConnected ? 0u : 1u) << Case.Host;
	}
}

// An IPv6 address is checked against the certificate's IP entry, without brackets or port.
TEST(SecureWebSocketTest, IPv6AddressIsCheckedWithoutBracketsAndPort)
{
	StandInSite Site;
	// The last argument puts the site on IPv6, which the check of its address below confirms.
	ASSERT_NE(Site.Start(ESiteTls::Trusted, 0, true), 0);
	ASSERT_EQ(Site.Url().rfind("https://[::1]:", 0), 0u);
	FWebSocketsModule::Get().SetCACertificatePem(FromUtf8(StandInSite::TrustedCertificatePem()));
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("wss" + Site.Url().substr(5) + RoomPath));
	FWebSocketsModule::Get().SetCACertificatePem(FString());
	FSocketLog Log;
	Log.Watch(*Socket);
	Socket->Connect();
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Log.Events() > 0; }));
	EXPECT_EQ(Log.Connected, 1);
	EXPECT_TRUE(Log.Errors.empty());
	ASSERT_EQ(Site.Requests().size(), 1u);
	// The Host header keeps the brackets and port that the certificate check has to leave out.
	EXPECT_EQ(Site.Requests()[0].Header("Host").value_or(""), "[::1]:" + std::to_string(Site.GetPort()));
}

// Outside tests wss trusts the system's bundle alone: a certificate placed in the folder
// "../share" beside the working folder is not trusted.
TEST(SecureWebSocketTest, CertificateBesideTheWorkingFolderIsNotTrusted)
{
	FScopedTempDir Temp;
	const std::filesystem::path Root(Utf8(Temp.Get()));
	std::filesystem::create_directories(Root / "work");
	std::filesystem::create_directories(Root / "share");
	const std::string Pem = StandInSite::TrustedCertificatePem();
	// The BIO reads straight from Pem's memory without copying it, so Pem must stay unchanged
	// until the BIO is freed.
	BIO* Bio = BIO_new_mem_buf(Pem.data(), static_cast<int>(Pem.size()));
	X509* Certificate = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
	BIO_free(Bio);
	ASSERT_NE(Certificate, nullptr);
	char HashName[32];
	// OpenSSL finds certificates in a trust folder by file name: the subject hash as eight hex
	// digits, then a dot and a number starting at 0. Without this name the file would be
	// overlooked even if the folder were searched, and the test would prove nothing.
	std::snprintf(HashName, sizeof(HashName), "%08lx.0", X509_subject_name_hash(Certificate));
	X509_free(Certificate);
	for (const std::string& Name : {std::string(HashName), std::string("cert.pem"), std::string("ca.pem")})
	{
		// The temporary stream is flushed and closed at the end of the statement, so the files are
		// complete before the socket connects.
		std::ofstream(Root / "share" / Name) << Pem;
	}

	const std::filesystem::path Previous = std::filesystem::current_path();
	// Makes "../share" lead to the folder just filled.
	std::filesystem::current_path(Root / "work");
	StandInSite Site;
	ASSERT_NE(Site.Start(ESiteTls::Trusted), 0);
	// No test certificate is set here, so the socket is created with the module's default trust.
	TSharedPtr<IWebSocket> Socket = FWebSocketsModule::Get().CreateWebSocket(FromUtf8("wss" + Site.Url().substr(5) + RoomPath));
	FSocketLog Log;
	Log.Watch(*Socket);
	Socket->Connect();
	// The result is kept and asserted later, so that the working folder is restored before a
	// failed assertion can leave the test.
	const bool bEnded = PumpCoreTickerUntil([&]() { return Log.Events() > 0; });
	std::filesystem::current_path(Previous);
	ASSERT_TRUE(bEnded);
	EXPECT_EQ(Log.Connected, 0);
	EXPECT_EQ(Log.Errors.size(), 1u);
}
