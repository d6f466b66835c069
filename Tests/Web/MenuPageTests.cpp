// The web page host with the real headless browser and the stand-in site's pages. Every wait is
// bounded: TickUntil gives up after ten seconds of real time.
#include "Blueprint/GameViewportWidgets.h"
#include "CredentialStore.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "InputCoreTypes.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"
#include "QIRNWebUi.h"
#include "QIRNWebUiOverlay.h"
#include "Misc/CommandLine.h"
#include "ScopedTempDir.h"
#include "WebBrowserModule.h"
#include "SWebBrowser.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "JsonTestHelpers.h"
#include "UnusedLoopbackPort.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Holds what breaks careless quoting: a quote, a backslash, a closing script tag, the line
	// separator U+2028 and a character that takes two UTF-16 units.
	const FString Hostile = FString(TEXT("a\"b\\c</script><b>d")) + FString::Chr(TCHAR(0x2028)) + TEXT("e") + FString(TEXT("\U0001F600"));

	// The browser of the distribution, as the set-up installs it.
	FString BrowserExecutable()
	{
		// The first path that can be executed wins, so the headless shell is preferred. With
		// neither present the result is empty, and the callers assert on that.
		for (const char* Path : {"/usr/bin/chromium-headless-shell", "/usr/bin/chromium"})
		{
			if (access(Path, X_OK) == 0)
			{
				return FromUtf8(Path);
			}
		}
		return FString();
	}

	// The processes whose parent is Parent.
	std::vector<pid_t> ChildProcesses(pid_t Parent)
	{
		std::vector<pid_t> Children;
		DIR* Proc = opendir("/proc");
		// If /proc can't be opened the condition is null at once, and the list stays empty.
		while (dirent* Entry = Proc ? readdir(Proc) : nullptr)
		{
			const pid_t Pid = static_cast<pid_t>(std::atoi(Entry->d_name));
			// atoi gives 0 for entries that aren't processes, such as "self" or "meminfo".
			if (Pid <= 0)
			{
				continue;
			}
			std::ifstream Stat("/proc/" + std::string(Entry->d_name) + "/stat");
			std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
			// The process name stands in parentheses and may itself hold spaces or a closing one,
			// so the fields are counted from the last. "42 (a) b) S 7" gives state S and parent 7.
			const size_t Close = Text.rfind(')');
			if (Close == std::string::npos)
			{
				// A process that ended after readdir listed it leaves no text to parse, and is
				// passed over.
				continue;
			}
			std::istringstream Fields(Text.substr(Close + 1));
			std::string State;
			pid_t ParentPid = 0;
			Fields >> State >> ParentPid;
			// A zombie has already ended and just waits to be reaped, so it doesn't count as a
			// child here.
			if (ParentPid == Parent && State != "Z")
			{
				Children.push_back(Pid);
			}
		}
		if (Proc)
		{
			closedir(Proc);
		}
		return Children;
	}

	// Whether the process has gone (or only its zombie is left), waiting at most ten seconds.
	bool Ends(pid_t Pid)
	{
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (std::chrono::steady_clock::now() < Deadline)
		{
			std::ifstream Stat("/proc/" + std::to_string(Pid) + "/stat");
			std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
			const size_t Close = Text.rfind(')');
			// A stat file that can't be opened or gives no text means the process is gone.
			// Otherwise the state letter is two past the parenthesis: in "42 (sh) Z 1" that is at
			// 6 and Z at 8.
			if (!Stat || Close == std::string::npos || Text.compare(Close + 2, 1, "Z") == 0)
			{
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return false;
	}

	// Sets the body and content type and leaves the rest of the reply at its defaults. The charset
	// keeps the browser from guessing the encoding.
	SiteReply Html(const std::string& Body)
	{
		SiteReply Reply;
		Reply.Body = Body;
		return Reply.WithHeader("Content-Type", "text/html; charset=utf-8");
	}

	// A page that posts what it hears from the game to /echo: the hello answer, then each event.
	const char* const EchoPage = R"(<!DOCTYPE html><html><body><script>
		function echo(text) { fetch('/echo', { method: 'POST', body: text }); }
		window.qirnApp = { receive: function (event) { echo(JSON.stringify(event)); } };
		window.ue.qirn.hello().then(function (text) { echo(text); window.ue.qirn.call(JSON.stringify({ a: 'ready' })); });
		</script></body></html>)";

	// A text box at the top left and a button beside it; what they get goes to /echo.
	const char* const InputPage = R"(<!DOCTYPE html><html><body style="margin:0">
		<input id="box" autofocus style="position:absolute;left:0;top:0;width:400px;height:100px">
		<button id="go" style="position:absolute;left:500px;top:0;width:200px;height:100px">GO</button>
		<script>
		var box = document.getElementById('box');
		box.addEventListener('input', function () { fetch('/echo', { method: 'POST', body: 'typed ' + box.value }); });
		document.getElementById('go').addEventListener('click', function () { fetch('/echo', { method: 'POST', body: 'clicked' }); });
		window.ue.qirn.hello().then(function () { box.focus(); fetch('/echo', { method: 'POST', body: 'focused' }); });
		</script></body></html>)";

	// Gives each test its own temporary folder, site and account. A test scripts extra pages on
	// Site first, then calls StartGame, then drives the page and ticks the game until the effect
	// shows.
	class MenuPageTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(Temp.Get().IsEmpty());
			Browser = BrowserExecutable();
			ASSERT_FALSE(Browser.IsEmpty()) << "the set-up installs chromium-headless-shell";
			// The folder is static state of the store, so it is pointed at the temporary folder
			// before a game exists and put back in TearDown.
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			Site.AddAccount("ann", "night shift");
			// The site has to be listening before StartGame, which puts its URL on the command
			// line.
			ASSERT_NE(Site.Start(), 0);
		}

		void TearDown() override
		{
			// The game goes first, while its site and credential folder are still there. Resetting
			// is harmless when a test has already ended the game itself.
			Game.Reset();
			Site.Stop();
			FCredentialStore::SetTestFolder(FString());
		}

		// The game on the menu map, the menu page at Path of the site (or MenuUrl when given).
		void StartGame(const FString& MenuUrl = FString())
		{
			FWorldHarness::FOptions Options;
			Options.SavedDir = Temp / TEXT("Saved");
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url()) + TEXT(" -WebBrowserExecutable=") + Browser;
			if (!MenuUrl.IsEmpty())
			{
				Options.CommandLine += TEXT(" -QIRNMenuUrl=") + MenuUrl;
			}
			Game = MakeUnique<FWorldHarness>(Options);
			ASSERT_TRUE(Game->IsOpen());
			// Borrowed from the game's world, so the pointer must not be used once Game is reset.
			WebUi = UQIRNWebUi::Get(Game->World());
			ASSERT_NE(WebUi, nullptr);
		}


		// The bodies the page posted to /echo, in order.
		std::vector<std::string> Echoes() const
		{
			// Built anew from the site's request log on each call, so a test that waits for a
			// change has to call it again.
			std::vector<std::string> Bodies;
			for (const SiteRequest& Request : Site.Requests())
			{
				if (Request.Path() == "/echo")
				{
					Bodies.push_back(Request.Body);
				}
			}
			return Bodies;
		}

		// Ticks the game while waiting, and returns false if fewer than Count bodies came in time.
		// More than Count also passes.
		bool WaitForEchoes(size_t Count)
		{
			return Game->TickUntil([&] { return Echoes().size() >= Count; });
		}

		FScopedTempDir Temp;
		FString Browser;
		StandInSite Site;
		TUniquePtr<FWorldHarness> Game;
		UQIRNWebUi* WebUi = nullptr;
	};
}

// Follows one path through the real page: it loads, is drawn, signs in and asks for a match by
// script, and its processes end with the game.
TEST_F(MenuPageTest, TheSitesPageSignsInAndStartsAMatchAndIsPictured)
{
	StartGame();
	UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
	UQIRNMatch* Match = UQIRNMatch::Get(Game->World());
	// Waiting for either outcome lets a failed load end the wait at once, and the next line then
	// reports it.
	ASSERT_TRUE(Game->TickUntil([&] { return WebUi->bPageReady || WebUi->bUnavailable; }));
	ASSERT_FALSE(WebUi->bUnavailable);
	ASSERT_TRUE(WebUi->Browser.IsValid());
	EXPECT_EQ(Utf8(WebUi->Browser->GetUrl()), Site.Url() + "/play/app.html");

	// The page's picture fills the viewport over the other layers: the panel opaque and dark, the
	// rest transparent.
	auto Pictured = [&]() -> const FSlateDrawElement*
	{
		// The page is recognised by its 1920 by 1080 texture. The result is null until such an
		// element is drawn, and it points into the current frame's list, so it is looked up afresh
		// each time.
		for (const FSlateDrawElement& Element : FGameViewportWidgets::Get().GetFrameElements().GetDrawElements())
		{
			const UTexture2D* Texture = Cast<UTexture2D>(Element.Brush.GetResourceObject());
			if (Texture && Texture->GetSizeX() == 1920 && Texture->GetSizeY() == 1080)
			{
				return &Element;
			}
		}
		return nullptr;
	};
	// Gives the four bytes of a pixel, with alpha at index 3, or null if the buffer isn't of the
	// full size. For (100, 400) the offset is (400 * 1920 + 100) * 4 = 3072400. Pictured() must
	// not be null when this is called.
	auto Pixel = [&](int32 X, int32 Y) -> const uint8*
	{
		const TArray<uint8>& Pixels = Cast<UTexture2D>(Pictured()->Brush.GetResourceObject())->GetSourcePixels();
		return Pixels.Num() == 1920 * 1080 * 4 ? &Pixels[(Y * 1920 + X) * 4] : nullptr;
	};
	// The order of the conditions matters: Pixel dereferences Pictured(), and its own result is
	// checked before the alpha is read.
	ASSERT_TRUE(Game->TickUntil([&] { return Pictured() != nullptr && Pixel(100, 400) && Pixel(100, 400)[3] > 200; })) << "the panel shows";
	EXPECT_EQ(Pictured()->Position, FVector2D(0.0, 0.0));
	EXPECT_EQ(Pictured()->Size, FVector2D(1920.0, 1080.0));
	EXPECT_LT(Pixel(100, 400)[0], 60) << "dark";
	EXPECT_EQ(Pixel(1800, 1000)[3], 0) << "transparent beside it";

	WebUi->Browser->ExecuteJavascript(TEXT("qirnMenu.signIn('ann', 'night shift')"));
	ASSERT_TRUE(Game->TickUntil([&] { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	EXPECT_FALSE(Online->Token.IsEmpty());

	WebUi->Browser->ExecuteJavascript(TEXT("qirnMenu.play()"));
	// The match may already have moved from pending to a world when the condition is next looked
	// at, so both count.
	ASSERT_TRUE(Game->TickUntil([&] { return Match->bPending || Match->World.IsValid(); }));
	EXPECT_EQ(Utf8(Match->PendingSetup.Mode), "tdm");
	EXPECT_TRUE(Match->PendingSetup.bPrivate);
	EXPECT_TRUE(UQIRNMatch::IsValidRoomCode(Match->PendingSetup.Code));

	// The browser ends with the game.
	const std::vector<pid_t> Children = ChildProcesses(getpid());
	// The children are listed before the game is reset, because the search starts from this
	// process as their parent. An empty list would make the loop below prove nothing.
	ASSERT_FALSE(Children.empty());
	Game.Reset();
	for (const pid_t Child : Children)
	{
		EXPECT_TRUE(Ends(Child)) << Child;
	}
}

// Tries to leave the site by navigation and by a new window, then shows that the old page still
// runs and that the other site received no request.
TEST_F(MenuPageTest, APageOfAnotherOriginIsNeverLoaded)
{
	// A second site on its own port is another origin, even on the same host.
	StandInSite Other;
	ASSERT_NE(Other.Start(), 0);
	StartGame();
	ASSERT_TRUE(Game->TickUntil([&] { return WebUi->bPageReady || WebUi->bUnavailable; }));
	ASSERT_FALSE(WebUi->bUnavailable);
	const FString OtherPage = FromUtf8(Other.Url()) + TEXT("/play/app.html");
	WebUi->Browser->ExecuteJavascript(TEXT("location.href = '") + OtherPage + TEXT("'; window.open('") + OtherPage + TEXT("');"));
	// The page itself goes on: a call through the bridge still arrives after the refusal.
	WebUi->Browser->ExecuteJavascript(TEXT("setTimeout(function () { window.ue.qirn.call(JSON.stringify({ a: 'tour' })); }, 300);"));
	// The tour starts from the call the old page makes after 300 ms. Had the navigation gone
	// through, that timer would have died with the page.
	ASSERT_TRUE(Game->TickUntil([] { return QIRNTour::IsActive(); }));
	for (const SiteRequest& Request : Other.Requests())
	{
		ADD_FAILURE() << "the other site was asked for " << Request.Method << " " << Request.Target;
	}
	EXPECT_EQ(Utf8(WebUi->Browser->GetUrl()), Site.Url() + "/play/app.html");
}

TEST_F(MenuPageTest, AnAddressThatDoesNotLoadFallsBack)
{
	// Nothing listens on this port, so the connection is refused and the load fails.
	StartGame(FString::Printf(TEXT("http://127.0.0.1:%d/play/app.html"), UnusedLoopbackPort()));
	ASSERT_TRUE(Game->TickUntil([&] { return WebUi->bUnavailable; }));
	Game->Tick(1);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_FALSE(WebUi->bPageReady);
	// Once the page is unavailable, asking for the menu has to report false, so that a caller can
	// tell it isn't shown.
	EXPECT_FALSE(WebUi->ShowMenu());
}

TEST_F(MenuPageTest, APageThatNeverAnswersTimesOut)
{
	// The clock is replaced before the game starts, so the wait for the page is measured on it
	// from the beginning.
	FTestClock Clock(1000.0);
	Site.Script("GET", "/play/silent.html", Html("<!DOCTYPE html><html><body>silent</body></html>"));
	StartGame(FromUtf8(Site.Url()) + TEXT("/play/silent.html"));
	// A request at the site shows that the browser has really asked for the page, so the silence
	// that follows is the page's own.
	ASSERT_TRUE(Game->TickUntil([&] { return WebUi->Browser.IsValid() && Site.Requests().size() >= 1; }));
	// Loaded, and quiet: neither ready nor failed while the clock stands.
	Game->Tick(30);
	EXPECT_FALSE(WebUi->bUnavailable);
	EXPECT_TRUE(WebUi->bVisible);
	// One step of 20.5 seconds takes the clock past the time limit, without the test waiting that
	// long.
	Clock.Advance(20.5);
	Game->Tick(1);
	EXPECT_TRUE(WebUi->bUnavailable);
	EXPECT_FALSE(WebUi->bVisible);
}

TEST_F(MenuPageTest, HostileTextsArriveIntact)
{
	// Scripted before StartGame, because the browser asks for the page as the game starts.
	Site.Script("GET", "/play/echo.html", Html(EchoPage));
	StartGame(FromUtf8(Site.Url()) + TEXT("/play/echo.html"));
	// Set before this test ticks the game, so that the answer to the page's hello carries the
	// notice.
	UQIRNOnline::Get(Game->World())->SetNotice(Hostile, 600.0f);
	ASSERT_TRUE(WaitForEchoes(1));
	const TSharedPtr<FJsonObject> Hello = ParseObjectUtf8(Echoes()[0]);
	ASSERT_TRUE(Hello.IsValid()) << Echoes()[0];
	// Comparing code units rather than printed text also catches a changed separator or a split
	// surrogate pair.
	EXPECT_EQ(Units(Hello->GetStringField(TEXT("notice"))), Units(Hostile));
	// "ready" follows the hello answer; then events reach the page's receiver.
	ASSERT_TRUE(Game->TickUntil([&] { return WebUi->bPageReady; }));
	Game->Tick(5);
	WebUi->SendPausePage(Hostile);
	// The second body must be this event: another one sent to the page earlier would take index 1
	// and fail the checks below.
	ASSERT_TRUE(WaitForEchoes(2));
	const TSharedPtr<FJsonObject> Event = ParseObjectUtf8(Echoes()[1]);
	ASSERT_TRUE(Event.IsValid()) << Echoes()[1];
	EXPECT_EQ(Utf8(Event->GetStringField(TEXT("e"))), "pausepage");
	EXPECT_EQ(Units(Event->GetStringField(TEXT("page"))), Units(Hostile));
}

TEST_F(MenuPageTest, KeysAndTheMouseReachThePageWhileItHasFocus)
{
	Site.Script("GET", "/play/input.html", Html(InputPage));
	StartGame(FromUtf8(Site.Url()) + TEXT("/play/input.html"));
	ASSERT_TRUE(WaitForEchoes(1));
	// The page posts this after focusing the box, so the keys sent next have somewhere to go.
	ASSERT_EQ(Echoes()[0], "focused");
	FSlateApplication& App = FSlateApplication::Get();
	for (const FKey& Key : {EKeys::H, EKeys::I})
	{
		EXPECT_TRUE(App.ProcessKeyDownEvent(FKeyEvent(Key)));
		EXPECT_TRUE(App.ProcessKeyUpEvent(FKeyEvent(Key)));
	}
	// The page posts the whole value on each input, "typed h" and then "typed hi", so the last
	// body is the one that counts.
	ASSERT_TRUE(Game->TickUntil([&] { return !Echoes().empty() && Echoes().back() == "typed hi"; }));

	// Hidden, the page has no focus: keys go on to the game, and only those typed once it is
	// shown again reach the page.
	WebUi->Hide();
	EXPECT_FALSE(WebUi->Browser->HasKeyboardFocus());
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::J));
	App.ProcessKeyUpEvent(FKeyEvent(EKeys::J));
	ASSERT_TRUE(WebUi->ShowMenu());
	EXPECT_TRUE(App.ProcessKeyDownEvent(FKeyEvent(EKeys::K)));
	EXPECT_TRUE(App.ProcessKeyUpEvent(FKeyEvent(EKeys::K)));
	// Waits for a change of any kind rather than for the right text. If the J had leaked in,
	// "typed hij" would end the wait and show up in the comparison below.
	ASSERT_TRUE(Game->TickUntil([&] { return !Echoes().empty() && Echoes().back() != "typed hi"; }));
	EXPECT_EQ(Echoes().back(), "typed hik");

	// The button spans 500 to 700 across and 0 to 100 down, so (600, 50) is its middle.
	EXPECT_TRUE(App.ProcessMouseButtonDownEvent(FPointerEvent(FVector2D(600.0, 50.0), EKeys::LeftMouseButton)));
	EXPECT_TRUE(App.ProcessMouseButtonUpEvent(FPointerEvent(FVector2D(600.0, 50.0), EKeys::LeftMouseButton)));
	ASSERT_TRUE(Game->TickUntil([&] { return !Echoes().empty() && Echoes().back() == "clicked"; }));
}

// Forks a child to play the game, because the test has to kill it and still be there to look at
// what remains. The child reports through a pipe, and the parent records the browser's processes
// before the kill.
TEST(BrowserProcessTest, EndsWhenTheGameIsKilled)
{
	const FString Browser = BrowserExecutable();
	ASSERT_FALSE(Browser.IsEmpty());
	int Ready[2];
	ASSERT_EQ(pipe(Ready), 0);
	const pid_t Game = fork();
	ASSERT_GE(Game, 0);
	if (Game == 0)
	{
		// The game: starts the browser, says so, and waits to be killed.
		FCommandLine::Set(*(TEXT("-WebBrowserExecutable=") + Browser));
		const bool bStarted = IWebBrowserModule::Get().GetSingleton() != nullptr;
		const char Answer = bStarted ? 'y' : 'n';
		(void)!write(Ready[1], &Answer, 1);
		// pause returns after a handled signal, so the loop keeps the child from running on into
		// the parent's half of the test.
		for (;;)
		{
			pause();
		}
	}
	// With the parent's copy of the write end closed, a child that dies early makes the read below
	// return 0 instead of blocking.
	close(Ready[1]);
	char Answer = 0;
	ASSERT_EQ(read(Ready[0], &Answer, 1), 1);
	close(Ready[0]);
	ASSERT_EQ(Answer, 'y');
	// The browser and every process it started, and the browser's profile folder from its command
	// line, once the browser has replaced the forked watcher image (at most 10 s).
	std::vector<pid_t> Browsers;
	std::string Profile;
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (Profile.empty() && std::chrono::steady_clock::now() < Deadline)
	{
		Browsers = ChildProcesses(Game);
		// The list grows while it is walked, so descendants are found level by level: {10} becomes
		// {10, 11, 12} if 10 started 11 and 12. An index is used because push_back may move the
		// elements.
		for (size_t Index = 0; Index < Browsers.size(); ++Index)
		{
			for (const pid_t Child : ChildProcesses(Browsers[Index]))
			{
				Browsers.push_back(Child);
			}
		}
		for (const pid_t Browser : Browsers)
		{
			std::ifstream CommandLine("/proc/" + std::to_string(Browser) + "/cmdline");
			// The arguments in cmdline are separated by null characters, so getline splits on
			// those.
			for (std::string Argument; std::getline(CommandLine, Argument, '\0');)
			{
				// Searching backwards from position 0 can match just at the start, which makes
				// this a prefix test. The prefix is 16 characters long, hence the substr below.
				if (Argument.rfind("--user-data-dir=", 0) == 0)
				{
					Profile = Argument.substr(16);
				}
			}
		}
		if (Profile.empty())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
	}
	// SIGKILL can't be caught, so the game runs no clean-up of its own and the browser has to end
	// without its help.
	kill(Game, SIGKILL);
	// Reaps the child, which would otherwise stay as a zombie of the test process.
	waitpid(Game, nullptr, 0);
	// Checked after the kill, so that a failed search doesn't leave the game and its browser
	// running.
	ASSERT_FALSE(Browsers.empty());
	for (const pid_t Browser : Browsers)
	{
		EXPECT_TRUE(Ends(Browser)) << Browser;
	}
	ASSERT_FALSE(Profile.empty());
	// The folder is looked at once, without waiting, so this comes after the waits for the
	// processes to end. The killed game can't have removed it itself.
	EXPECT_FALSE(std::filesystem::exists(Profile)) << Profile;
}
