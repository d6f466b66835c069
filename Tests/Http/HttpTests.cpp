/*
 * Drives the HTTP module end to end against a scripted site on this machine. A test scripts
 * replies by verb and path, starts a request whose delegate writes into an FCompletion, and pumps
 * the core ticker until the call count rises. Starting or cancelling a request must never run the
 * delegate by itself; the completion comes while the ticker is pumped or, in the shutdown test,
 * while the module is unloaded. The tests then compare both ends: what the site recorded and what
 * the delegate received. The module is shared by the whole process, so any certificate set on it
 * has to be cleared again.
 */
#include "CoreTickerPump.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/TestClock.h"
#include "Modules/ModuleManager.h"
#include "ScopedProxyEnvironment.h"
#include "SilentLoopbackListener.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "UnusedLoopbackPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// What a completion delegate received.
	struct FCompletion
	{
		// A count rather than a flag, so that a second delivery shows up as 2.
		int32 Calls = 0;
		FHttpRequestPtr Request;
		// Stays null when the request failed without a reply.
		FHttpResponsePtr Response;
		// Tells only whether a reply came back; a 500 still sets it.
		bool bConnectedSuccessfully = false;
	};

	class HttpTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Site.SetBuiltIn(false);
			// Zero means the site did not start. A fatal failure in SetUp keeps the test body from
			// running.
			ASSERT_NE(Site.Start(), 0);
		}

		void TearDown() override
		{
			// The module outlives the fixture, so a certificate left behind would still be trusted
			// in the next test.
			FHttpModule::Get().SetCACertificatePem(FString());
		}

		FString Url(const char* Path) const
		{
			// Path brings its own leading slash. The address is read from the site on each call,
			// so call this after the site has started.
			return FromUtf8(Site.Url() + Path);
		}

		// A request whose completion is recorded in Result.
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeRequest(const FString& InUrl, const TCHAR* Verb, FCompletion& Result)
		{
			TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(InUrl);
			Request->SetVerb(Verb);
			// The delegate holds Result by reference, so Result has to stay in scope until the
			// completion has arrived. The tests therefore pump until Calls rises before they let
			// it go.
			Request->OnProcessRequestComplete().BindLambda([&Result](FHttpRequestPtr InRequest, FHttpResponsePtr InResponse, bool bConnected)
			{
				++Result.Calls;
				Result.Request = InRequest;
				Result.Response = InResponse;
				Result.bConnectedSuccessfully = bConnected;
			});
			return Request;
		}

		StandInSite Site;
	};
}

// Follows one POST through both directions: header order, merging and text encoding on the way
// out, then status, body and headers of the reply on the way back.
TEST_F(HttpTest, SendsHeadersInOrderAndBodyAndReadsTheReply)
{
	// The two accented letters take two bytes each in UTF-8, so the body has 15 bytes but only 13
	// characters. The checks on GetContent and GetContentAsString below depend on that difference.
	const std::string ReplyBody = "{\"ok\":\"d\xc3\xa9j\xc3\xa0\"}";
	Site.Script("POST", "/api/echo", SiteReply::Json(201, ReplyBody).WithHeader("X-Reply", "yes"));
	FCompletion Result;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/echo"), TEXT("POST"), Result);
	Request->SetHeader(TEXT("Accept"), TEXT("text/plain"));
	Request->SetHeader(TEXT("User-Agent"), TEXT("QIRN-Test/1.0"));
	Request->SetHeader(TEXT("Authorization"), TEXT("Bearer abc"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	// Header names match without case, so this replaces the value set first. The header keeps its
	// first place and its first spelling, "Accept", as the checks on both sides show.
	Request->SetHeader(TEXT("accept"), TEXT("application/json"));
	Request->AppendToHeader(TEXT("X-List"), TEXT("a"));
	// The second append joins the first with a comma and a space, giving the single header
	// "X-List: a, b".
	Request->AppendToHeader(TEXT("X-List"), TEXT("b"));
	// 17 characters that become 20 bytes in UTF-8: the o with umlaut takes two and the euro sign
	// three.
	Request->SetContentAsString(TEXT("{\"name\":\"J\u00f6rg \u20ac\"}"));
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::NotStarted);
	EXPECT_TRUE(Request->GetHeader(TEXT("ACCEPT")).Equals(TEXT("application/json")));

	ASSERT_TRUE(Request->ProcessRequest());
	// ProcessRequest only starts the transfer. A completion from inside the call would reach
	// callers before they have finished their own setup.
	EXPECT_EQ(Result.Calls, 0);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));

	ASSERT_EQ(Site.Requests().size(), 1u);
	const SiteRequest Sent = Site.Requests()[0];
	EXPECT_EQ(Sent.Method, "POST");
	EXPECT_EQ(Sent.Target, "/api/echo");
	EXPECT_EQ(Sent.Body, "{\"name\":\"J\xc3\xb6rg \xe2\x82\xac\"}");
	std::vector<std::string> Names = Sent.HeaderNames();
	// Host and Content-Length are added by the transport, not by the caller, so they are taken out
	// before the order is compared.
	Names.erase(std::remove_if(Names.begin(), Names.end(), [](const std::string& Name)
	{
		return EqualsIgnoreCase(Name, "Host") || EqualsIgnoreCase(Name, "Content-Length");
	}), Names.end());
	const std::vector<std::string> Expected = {"Accept", "User-Agent", "Authorization", "Content-Type", "X-List"};
	EXPECT_EQ(Names, Expected);
	EXPECT_EQ(Sent.Header("Accept").value_or(""), "application/json");
	EXPECT_EQ(Sent.Header("Authorization").value_or(""), "Bearer abc");
	EXPECT_EQ(Sent.Header("X-List").value_or(""), "a, b");
	// The length must count the encoded bytes, 20 here, and not the 17 characters of the string.
	EXPECT_EQ(Sent.Header("Content-Length").value_or(""), std::to_string(Sent.Body.size()));

	EXPECT_EQ(Result.Calls, 1);
	EXPECT_TRUE(Result.bConnectedSuccessfully);
	// The delegate receives the very request that was started, so one handler can tell several
	// requests apart.
	EXPECT_EQ(Result.Request, FHttpRequestPtr(Request));
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
	ASSERT_TRUE(Result.Response.IsValid());
	EXPECT_EQ(Result.Response->GetResponseCode(), 201);
	EXPECT_TRUE(Result.Response->GetContentAsString().Equals(TEXT("{\"ok\":\"d\u00e9j\u00e0\"}")));
	// Compares bytes: 15, although the decoded string above has 13 characters.
	EXPECT_EQ(Result.Response->GetContent().Num(), static_cast<int32>(ReplyBody.size()));
	EXPECT_TRUE(Result.Response->GetHeader(TEXT("x-reply")).Equals(TEXT("yes")));
	// Only the start is compared, which leaves room for a parameter such as a charset after the
	// type.
	EXPECT_TRUE(Result.Response->GetContentType().StartsWith(TEXT("application/json")));
	EXPECT_TRUE(Result.Response->GetURL().Equals(Url("/api/echo")));
	const TArray<FString> Lines = Result.Response->GetAllHeaders();
	EXPECT_TRUE(std::any_of(Lines.begin(), Lines.end(), [](const FString& Line) { return Line.Equals(TEXT("X-Reply: yes")); }));

	const TArray<FString> RequestLines = Request->GetAllHeaders();
	// Seven header calls leave five lines, since the second Accept and the second X-List went into
	// existing ones. The transport's Host and Content-Length are not listed.
	ASSERT_EQ(RequestLines.Num(), 5);
	EXPECT_TRUE(RequestLines[0].Equals(TEXT("Accept: application/json")));
	EXPECT_TRUE(RequestLines[4].Equals(TEXT("X-List: a, b")));
}

// Only the caller's headers go out: no default Accept, no form content type, no Expect.
TEST_F(HttpTest, SendsNoHeadersOfItsOwn)
{
	struct FCase
	{
		const TCHAR* Verb;
		bool bWithBody;
		const char* ContentLength;  // expected Content-Length, "" for none
	};
	// A POST without a body must still announce a length of 0, while a GET without one announces
	// nothing. The last length is 1536 * 1024 = 1572864.
	const FCase Cases[] = {
		{TEXT("GET"), false, ""},
		{TEXT("POST"), false, "0"},
		{TEXT("POST"), true, "1572864"},
	};
	// A body past libcurl's threshold for "Expect: 100-continue".
	const int32 BodyBytes = 1536 * 1024;
	// The site is restarted with a body limit of 2 MiB, 2097152 bytes, so that the 1572864 byte
	// body fits.
	Site.Stop();
	SiteConnection::FSettings Settings;
	Settings.Limits.MaxBodyBytes = 2 * 1024 * 1024;
	Site.SetConnectionSettings(Settings);
	ASSERT_NE(Site.Start(), 0);
	Site.Script("GET", "/api/plain", SiteReply::Json(200, "{}"));
	Site.Script("POST", "/api/plain", SiteReply::Json(200, "{}"));
	size_t Index = 0;
	for (const FCase& Case : Cases)
	{
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/plain"), Case.Verb, Result);
		// The value ends in a blank on purpose. Blanks around a header value are not part of it in
		// HTTP, so the site is expected to read just "Bearer".
		Request->SetHeader(TEXT("Authorization"), TEXT("Bearer "));
		if (Case.bWithBody)
		{
			// Each x is one byte in UTF-8, so the character count is also the expected
			// Content-Length.
			Request->SetContentAsString(FString(std::u16string(BodyBytes, u'x')));
		}
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
		EXPECT_TRUE(Result.bConnectedSuccessfully);
		// The site keeps the requests of earlier rows, so the list grows by one per row and Index
		// points at the newest.
		ASSERT_EQ(Site.Requests().size(), Index + 1);
		const SiteRequest Sent = Site.Requests()[Index++];
		const std::string Verb = Utf8(Case.Verb);
		EXPECT_EQ(Sent.Method, Verb);
		EXPECT_FALSE(Sent.Header("Accept").has_value()) << Verb;
		EXPECT_FALSE(Sent.Header("Content-Type").has_value()) << Verb;
		EXPECT_FALSE(Sent.Header("Expect").has_value()) << Verb;
		EXPECT_FALSE(Sent.Header("User-Agent").has_value()) << Verb;
		EXPECT_EQ(Sent.Header("Authorization").value_or("missing"), "Bearer") << Verb;
		// A missing header reads as "" here, which is how the GET row expects none.
		EXPECT_EQ(Sent.Header("Content-Length").value_or(""), Case.ContentLength) << Verb;
		EXPECT_EQ(Sent.Body.size(), Case.bWithBody ? static_cast<size_t>(BodyBytes) : 0u) << Verb;
	}
}

// An HTTP error code is still a complete exchange: connected, with a response, and with the status
// Succeeded. Callers have to look at the response code to notice a 404.
TEST_F(HttpTest, ErrorCodesAreResponses)
{
	const int Codes[] = {401, 404, 500};
	for (const int Code : Codes)
	{
		// The same path is scripted anew for each code. The test relies on the newer reply
		// replacing the older, or the 404 pass would be answered with 401.
		Site.Script("GET", "/api/failing", SiteReply::Json(Code, R"({"error":"nope"})"));
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/failing"), TEXT("GET"), Result);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
		EXPECT_TRUE(Result.bConnectedSuccessfully) << Code;
		ASSERT_TRUE(Result.Response.IsValid()) << Code;
		EXPECT_EQ(Result.Response->GetResponseCode(), Code);
		EXPECT_TRUE(Result.Response->GetContentAsString().Equals(TEXT("{\"error\":\"nope\"}"))) << Code;
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded) << Code;
	}
}

// When no usable reply arrives, the completion must still come, with a null response and the
// connected flag false. This is the counterpart of ErrorCodesAreResponses.
TEST_F(HttpTest, FailuresWithoutResponse)
{
	struct FCase
	{
		const char* Name;
		// Gets the site as an argument, so the table's lambdas need no captures.
		std::function<void(StandInSite&)> Prepare;
		std::string Path;
		// When true, the request goes to a port nobody listens on instead of the site's port.
		bool bClosedPort;
	};
	const FCase Cases[] = {
		{"unreachable port", [](StandInSite&) {}, "/api/me", true},
		{"connection dropped", [](StandInSite& InSite) { InSite.Script("GET", "/api/drop", SiteReply::Dropped()); }, "/api/drop", false},
		{"garbage reply", [](StandInSite& InSite) { InSite.Script("GET", "/api/junk", SiteReply::GarbageBytes("\x01\x02 not http\r\n\r\n")); }, "/api/junk", false},
	};
	for (const FCase& Case : Cases)
	{
		Case.Prepare(Site);
		const std::string Address = Case.bClosedPort ? "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + Case.Path : Site.Url() + Case.Path;
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(FromUtf8(Address), TEXT("GET"), Result);
		ASSERT_TRUE(Request->ProcessRequest()) << Case.Name;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; })) << Case.Name;
		EXPECT_FALSE(Result.bConnectedSuccessfully) << Case.Name;
		EXPECT_FALSE(Result.Response.IsValid()) << Case.Name;
		// These two checks ask only that the request has ended without success; which failure
		// status it carries is left open.
		EXPECT_NE(Request->GetStatus(), EHttpRequestStatus::Succeeded) << Case.Name;
		EXPECT_NE(Request->GetStatus(), EHttpRequestStatus::Processing) << Case.Name;
	}
}

// The whole-request limit runs on the engine clock: a 15 s time-out fires when the test clock
// passes 15 s, without waiting 15 s.
TEST_F(HttpTest, TimesOutOnTheEngineClock)
{
	FTestClock Clock(1000.0);
	// The reply is held back for 60 real seconds, so it cannot arrive during the test and only the
	// time-out can end the request.
	Site.Script("GET", "/api/slow", SiteReply::Json(200, "{}").After(std::chrono::milliseconds(60000)));
	FCompletion Result;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/slow"), TEXT("GET"), Result);
	Request->SetTimeout(15.0f);
	ASSERT_TRUE(Request->ProcessRequest());
	// The clock may move only once the site has the request; the time-out then hits a transfer
	// that is waiting for its reply.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.Requests().size() == 1; }));

	// The clock goes from 1000 to 1014.9, just short of the limit at 1015.
	Clock.Advance(14.9);
	// Pumping in real time gives a time-out that fires too early the chance to show.
	PumpCoreTickerFor(0.2);
	EXPECT_EQ(Result.Calls, 0);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);

	// Now at 1015.1, past the limit. The next wait is capped at 2 real seconds, far below the 60
	// the reply would need.
	Clock.Advance(0.2);
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }, 2.0));
	EXPECT_FALSE(Result.bConnectedSuccessfully);
	EXPECT_FALSE(Result.Response.IsValid());
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	// Keeps pumping after the end to catch a second delivery.
	PumpCoreTickerFor(0.1);
	EXPECT_EQ(Result.Calls, 1);
}

// Cancelling completes a request exactly once, whether it was already running or never started,
// and not from inside CancelRequest.
TEST_F(HttpTest, CancelDeliversOneFailedCompletionFromTheTicker)
{
	Site.Script("GET", "/api/slow", SiteReply::Json(200, "{}").After(std::chrono::milliseconds(60000)));
	for (const bool bStarted : {true, false})
	{
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/slow"), TEXT("GET"), Result);
		if (bStarted)
		{
			ASSERT_TRUE(Request->ProcessRequest());
			// Ensures that the cancel interrupts a request the site has already received.
			ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Site.Requests().size() == 1; }));
		}
		Request->CancelRequest();
		EXPECT_EQ(Result.Calls, 0) << bStarted;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }, 2.0)) << bStarted;
		EXPECT_FALSE(Result.bConnectedSuccessfully);
		EXPECT_FALSE(Result.Response.IsValid());
		// The request has already completed, so this second cancel must not deliver anything.
		Request->CancelRequest();
		PumpCoreTickerFor(0.1);
		EXPECT_EQ(Result.Calls, 1) << bStarted;
	}
}

// The module keeps a request until it completes, and the completion arrives from the ticker.
TEST_F(HttpTest, CompletesAfterTheCallerDroppedItsReference)
{
	// The delay keeps the request running beyond the inner scope, where the test gives up its
	// reference.
	Site.Script("POST", "/api/host/stop", SiteReply::Json(200, "{}").After(std::chrono::milliseconds(100)));
	FCompletion Result;
	{
		// The test's only reference ends with this scope. Result is declared outside it because
		// the delegate writes there later.
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/host/stop"), TEXT("POST"), Result);
		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_EQ(Result.Calls, 0);
	}
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
	EXPECT_TRUE(Result.bConnectedSuccessfully);
	// The delegate handed the request back, and the copy in Result now keeps it alive for these
	// checks.
	ASSERT_TRUE(Result.Request.IsValid());
	EXPECT_TRUE(Result.Request->GetURL().Equals(Url("/api/host/stop")));
	ASSERT_TRUE(Result.Response.IsValid());
	EXPECT_EQ(Result.Response->GetResponseCode(), 200);
	EXPECT_EQ(Site.Requests().size(), 1u);
}

// Shutting the module down gives requests still running a moment to go out (a sign-out, a
// match report).
TEST_F(HttpTest, ShutdownLetsRunningRequestsFinish)
{
	// With a reply 200 ms away, the request is still running when the unload begins.
	Site.Script("POST", "/api/auth/logout", SiteReply::Json(200, "{}").After(std::chrono::milliseconds(200)));
	FCompletion Result;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/auth/logout"), TEXT("POST"), Result);
	ASSERT_TRUE(Request->ProcessRequest());
	// Nobody pumps the ticker after this, so the unload itself must wait for the reply and run the
	// delegate before it returns.
	ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("HTTP")));
	EXPECT_EQ(Result.Calls, 1);
	EXPECT_TRUE(Result.bConnectedSuccessfully);
	EXPECT_EQ(Site.Requests().size(), 1u);
	// Has to be checked here, because TearDown asks for the module again.
	EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("HTTP")));
}

// A completion bound to a shared object that is gone is not called.
TEST_F(HttpTest, CompletionBoundWeaklyIsSkippedWhenItsOwnerIsGone)
{
	struct FOwner
	{
		int32 Calls = 0;
		void OnComplete(FHttpRequestPtr, FHttpResponsePtr, bool) { ++Calls; }
	};
	Site.Script("GET", "/api/me", SiteReply::Json(200, "{}"));
	TSharedPtr<FOwner> Alive = MakeShared<FOwner>();
	TSharedPtr<FOwner> Gone = MakeShared<FOwner>();
	// Shows at the end whether the binding or the request kept the owner alive; a weak pointer
	// does not do so itself.
	TWeakPtr<FOwner> GoneWeak = Gone;
	// Built without MakeRequest, whose lambda binding has no owner that could go away.
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> First = FHttpModule::Get().CreateRequest();
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Second = FHttpModule::Get().CreateRequest();
	First->SetURL(Url("/api/me"));
	Second->SetURL(Url("/api/me"));
	First->OnProcessRequestComplete().BindSP(Alive.ToSharedRef(), &FOwner::OnComplete);
	Second->OnProcessRequestComplete().BindSP(Gone.ToSharedRef(), &FOwner::OnComplete);
	ASSERT_TRUE(First->ProcessRequest());
	ASSERT_TRUE(Second->ProcessRequest());
	// Released only after both requests have started, so the owner disappears while its request is
	// under way.
	Gone.Reset();
	// Second has nobody left to count its completion, so leaving the Processing status is the sign
	// that it has ended.
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Alive->Calls > 0 && Second->GetStatus() != EHttpRequestStatus::Processing; }));
	EXPECT_EQ(Alive->Calls, 1);
	EXPECT_FALSE(GoneWeak.IsValid());
}

// The caller gets the 302 and its Location header as they came and decides itself whether to go
// on.
TEST_F(HttpTest, RedirectIsNotFollowed)
{
	Site.Script("GET", "/api/moved", SiteReply::Json(302, "").WithHeader("Location", "/api/target"));
	// Scripted so that a redirect followed by mistake would find an answer and show up as a 200
	// and a second request.
	Site.Script("GET", "/api/target", SiteReply::Json(200, "{}"));
	FCompletion Result;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(Url("/api/moved"), TEXT("GET"), Result);
	ASSERT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
	ASSERT_TRUE(Result.Response.IsValid());
	EXPECT_EQ(Result.Response->GetResponseCode(), 302);
	EXPECT_TRUE(Result.Response->GetHeader(TEXT("Location")).Equals(TEXT("/api/target")));
	// Leaves time for a late second request to reach the site before the requests are counted.
	PumpCoreTickerFor(0.2);
	ASSERT_EQ(Site.Requests().size(), 1u);
	EXPECT_EQ(Site.Requests()[0].Target, "/api/moved");
}

// A request that cannot be made fails through its completion, from the ticker, and sends nothing.
TEST_F(HttpTest, RequestsThatCannotBeMadeAreRefused)
{
	const std::string Port = std::to_string(Site.GetPort());
	struct FCase
	{
		std::string Url;
		FString HeaderName;
		FString HeaderValue;
		FString Verb;
	};
	// Each row is wrong in one way: seven addresses, then a header value, a header name and a
	// verb. A line break in a value or verb would end its line and let the rest be read as further
	// lines of the request, here the header X-Injected.
	const FCase Cases[] = {
		{"ftp://127.0.0.1:" + Port + "/api/me", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"file:///etc/passwd", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"gopher://127.0.0.1:" + Port + "/", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"127.0.0.1:" + Port + "/api/me", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"http://", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"http://127.0.0.1:" + Port + "/api/a b", TEXT("Accept"), TEXT("a"), TEXT("GET")},
		{"http://127.0.0.1:" + Port + "/api/me", TEXT("Authorization"), TEXT("Bearer x\r\nX-Injected: 1"), TEXT("GET")},
		{"http://127.0.0.1:" + Port + "/api/me", TEXT("Bad Name"), TEXT("a"), TEXT("GET")},
		{"http://127.0.0.1:" + Port + "/api/me", TEXT("Accept"), TEXT("a"), TEXT("GET /x HTTP/1.1\r\n")},
	};
	for (const FCase& Case : Cases)
	{
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(FromUtf8(Case.Url), *Case.Verb, Result);
		Request->SetHeader(Case.HeaderName, Case.HeaderValue);
		// The refusal is reported twice: at once by the return value, and later by the completion.
		// Code that waits only for its delegate therefore still hears of it.
		EXPECT_FALSE(Request->ProcessRequest()) << Case.Url;
		EXPECT_EQ(Result.Calls, 0) << Case.Url;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }, 2.0)) << Case.Url;
		EXPECT_FALSE(Result.bConnectedSuccessfully) << Case.Url;
		EXPECT_FALSE(Result.Response.IsValid()) << Case.Url;
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed) << Case.Url;
	}
	PumpCoreTickerFor(0.2);
	// One check covers all rows, after a pause in which a stray request could still arrive.
	EXPECT_TRUE(Site.Requests().empty());

	// The same request with a good address goes out; the scheme is read without case.
	Site.Script("GET", "/api/me", SiteReply::Json(200, "{}"));
	FCompletion Result;
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(FromUtf8("HTTP://127.0.0.1:" + Port + "/api/me"), TEXT("GET"), Result);
	EXPECT_TRUE(Request->ProcessRequest());
	ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
	EXPECT_TRUE(Result.bConnectedSuccessfully);
}

// Dot segments are the server's to read: the path reaches it exactly as the caller wrote it.
TEST_F(HttpTest, PathGoesOutAsGiven)
{
	// libcurl collapses dot segments unless told otherwise. The first path would then arrive as
	// /api/host/stop and the second as /api/me?next=../x, so the server would never see what was
	// asked.
	const std::string Paths[] = {
		"/api/join/../host/stop",
		"/api/./me?next=../x",
		"/api/a/b/..",
	};
	// One wildcard script answers all three paths.
	Site.Script("GET", "/api/*", SiteReply::Json(200, "{}"));
	size_t Index = 0;
	for (const std::string& Path : Paths)
	{
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(FromUtf8(Site.Url() + Path), TEXT("GET"), Result);
		ASSERT_TRUE(Request->ProcessRequest()) << Path;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; })) << Path;
		EXPECT_TRUE(Result.bConnectedSuccessfully) << Path;
		ASSERT_EQ(Site.Requests().size(), Index + 1) << Path;
		// Target includes the query, so the dots behind the question mark are compared too.
		EXPECT_EQ(Site.Requests()[Index++].Target, Path);
	}
}

// A proxy named by the environment never sees a request to this machine, under any of its names.
TEST_F(HttpTest, LoopbackGoesDirectWhateverProxyTheEnvironmentNames)
{
	// Plays the proxy and counts who connects. It must see nobody.
	FSilentLoopbackListener Proxy;
	ASSERT_NE(Proxy.GetPort(), 0);
	const FScopedProxyEnvironment Environment(Proxy.GetPort());
	Site.Script("POST", "/api/auth/login", SiteReply::Json(200, R"({"token":"t"})"));
	const std::string Port = std::to_string(Site.GetPort());
	// The last address has its scheme and host in capitals, so the check for this machine must
	// ignore case.
	const std::string Addresses[] = {
		"http://127.0.0.1:" + Port + "/api/auth/login",
		"http://localhost:" + Port + "/api/auth/login",
		"HTTP://LOCALHOST:" + Port + "/api/auth/login",
	};
	size_t Index = 0;
	for (const std::string& Address : Addresses)
	{
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeRequest(FromUtf8(Address), TEXT("POST"), Result);
		Request->SetContentAsString(TEXT("{\"password\":\"s3cret\"}"));
		// A request that did go to the silent listener would get no reply; this limit ends it.
		Request->SetTimeout(5.0f);
		ASSERT_TRUE(Request->ProcessRequest()) << Address;
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; })) << Address;
		EXPECT_TRUE(Result.bConnectedSuccessfully) << Address;
		ASSERT_EQ(Site.Requests().size(), ++Index) << Address;
		EXPECT_EQ(Site.Requests().back().Body, "{\"password\":\"s3cret\"}");
	}
	EXPECT_EQ(Proxy.TakeConnections(), 0u);
}

// Checks the decision alone, without sending anything: a proxy may be used only if the environment
// names one and the host is not this machine.
TEST(HttpProxyTest, OnlyOtherHostsMayGoThroughTheEnvironmentsProxy)
{
	struct FCase
	{
		const TCHAR* Url;
		bool bWithProxy;   // the environment names a proxy
		bool bMayUseProxy;
	};
	const FCase Cases[] = {
		{TEXT("http://127.0.0.1:8080/api/me"), true, false},
		{TEXT("http://localhost/api/me"), true, false},
		{TEXT("https://[::1]:8443/api/me"), true, false},
		{TEXT("http://site.example/api/me"), true, true},
		{TEXT("https://site.example/api/me"), true, true},
		{TEXT("http://127.0.0.2/api/me"), true, true},
		{TEXT("http://127.0.0.1@site.example/"), true, true},
		{TEXT("http://site.example/api/me"), false, false},
		{TEXT("https://site.example/api/me"), false, false},
	};
	for (const FCase& Case : Cases)
	{
		// Port 0 stands for an environment that names no proxy. The object lives for one row, so
		// each row has its own setting.
		const FScopedProxyEnvironment Environment(Case.bWithProxy ? 3128 : 0);
		EXPECT_EQ(FHttpModule::Get().MayUseProxy(Case.Url), Case.bMayUseProxy) << Utf8(Case.Url) << " " << Case.bWithProxy;
	}
}

// A connection succeeds only if the server's certificate leads back to one the module trusts.
TEST(HttpsTest, CertificateIsChecked)
{
	struct FCase
	{
		ESiteTls Tls;
		bool bTrustTestCertificate;
		bool bExpectConnected;
	};
	// The second row shows that the first connects only because of the added certificate. The
	// third shows that adding it does not switch checking off for others.
	const FCase Cases[] = {
		{ESiteTls::Trusted, true, true},
		{ESiteTls::Trusted, false, false},
		{ESiteTls::Untrusted, true, false},
	};
	for (const FCase& Case : Cases)
	{
		StandInSite Site;
		Site.SetBuiltIn(false);
		ASSERT_NE(Site.Start(Case.Tls), 0);
		Site.Script("GET", "/api/me", SiteReply::Json(200, R"({"name":"ann"})"));
		// Has to be set before the request starts. The empty string takes the extra certificate
		// away again.
		FHttpModule::Get().SetCACertificatePem(Case.bTrustTestCertificate ? FromUtf8(StandInSite::TrustedCertificatePem()) : FString());
		FCompletion Result;
		TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(FromUtf8(Site.Url() + "/api/me"));
		Request->OnProcessRequestComplete().BindLambda([&Result](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		{
			++Result.Calls;
			Result.Response = Response;
			Result.bConnectedSuccessfully = bConnected;
		});
		// Over plain http no certificate would be checked, and the rows would prove nothing.
		ASSERT_EQ(Site.Url().rfind("https://", 0), 0u);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(PumpCoreTickerUntil([&]() { return Result.Calls > 0; }));
		EXPECT_EQ(Result.bConnectedSuccessfully, Case.bExpectConnected) << static_cast<int>(Case.Tls) << Case.bTrustTestCertificate;
		EXPECT_EQ(Result.Response.IsValid(), Case.bExpectConnected);
		if (Result.Response.IsValid())
		{
			EXPECT_TRUE(Result.Response->GetContentAsString().Equals(TEXT("{\"name\":\"ann\"}")));
		}
		// There is no fixture with a TearDown here, so each row clears the certificate itself.
		FHttpModule::Get().SetCACertificatePem(FString());
	}
}
