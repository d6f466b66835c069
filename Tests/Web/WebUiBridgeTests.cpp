/*
 * Drives the bridge between the game and its web menu from the page's side: a scripted page calls
 * in with JSON messages, and the tests check what the game then stores, launches or sends back.
 * Messages go in through Page->Call and the start state through Page->Hello, while events come out
 * as scripts gathered in Page->Scripts, which Events and EventTexts read back. Events are held
 * back until Hello or a "ready" message sets bPageReady, so tests that expect them call Ready
 * first. Replies and events are often compared as whole text, which makes field order and spacing
 * part of what is checked.
 */
#include "WebUiFixture.h"

#include "AudioDevice.h"
#include "Engine/Engine.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "QIRNWebUiPadInput.h"
#include "HAL/PlatformTime.h"
#include "QIRNWebUiOverlay.h"
#include "HAL/PlatformProcess.h"
#include "QIRNMatch.h"
#include "QIRNOnline.h"
#include "QIRNPlayerSettings.h"
#include "QIRNTour.h"
#include "TestPrinting.h"

namespace
{
	// Quotes, backslashes, a closing script tag, a line separator and a character beyond the BMP.
	const FString Hostile = FString(TEXT("a\"b\\c</script><b>d")) + FString::Chr(TCHAR(0x2028)) + TEXT("e") + FString(TEXT("\U0001F600"));

	class WebUiHelloTest : public WebUiFixture
	{
	protected:
		FString Settings() const override
		{
			// Sensitivity 5 and field of view 40 lie outside their ranges, so the hello must show
			// the limits 3 and 70, and level 1 must read "medium". The invert setting is left out
			// to show its default, false.
			return TEXT("Sensitivity=5\nFieldOfView=40\nMasterVolume=1.5\nMusicVolume=0.25\nGraphicsLevel=1\nQuickHideKey=F2\nKillcam=False\n");
		}
	};
}

TEST_F(WebUiHelloTest, AnswersTheStateInFieldOrderAndMarksThePageReady)
{
	ASSERT_TRUE(Page.IsValid());
	EXPECT_FALSE(WebUi->bPageReady);
	// Saved values out of range load clamped; the master volume is passed on as stored.
	EXPECT_EQ(Utf8(Page->Hello()),
		R"({"token":"","name":"","view":"menu","version":"1.5.2","notice":"",)"
		R"("settings":{"vol":1.5,"music":0.25,"sens":3,"invert":false,"fov":70,"killcam":false,"quality":"medium","canUltra":false,"qhKey":"F2"}})");
	// Hello alone marks the page ready; no "ready" message was sent.
	EXPECT_TRUE(WebUi->bPageReady);

	UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
	Site.AddAccount("ann", "night shift");
	const std::string Token = Site.IssueToken("ann");
	Online->SetSignedIn(TEXT("ann"), FromUtf8(Token), false);
	Online->SetNotice(Hostile, 60.0f);
	const TSharedPtr<FJsonObject> Hello = ParseObject(Page->Hello());
	ASSERT_TRUE(Hello.IsValid());
	EXPECT_EQ(Utf8(Hello->GetStringField(TEXT("token"))), Token);
	EXPECT_EQ(Utf8(Hello->GetStringField(TEXT("name"))), "ann");
	// The notice must survive escaping and parsing unchanged, so the decoded value is compared
	// with the string that was set, not with its escaped form.
	EXPECT_EQ(Units(Hello->GetStringField(TEXT("notice"))), Units(Hostile));
}

namespace
{
	// The plain fixture under a name of its own: default settings and no added options.
	class WebUiBridgeTest : public WebUiFixture
	{
	};
}

TEST_F(WebUiBridgeTest, EventsWaitForThePageAndCarryTheirNameLast)
{
	ASSERT_TRUE(Page.IsValid());
	WebUi->SendPausePage(TEXT("class"));
	EXPECT_TRUE(Page->Scripts.IsEmpty()) << "nothing goes to a page that has not said it is ready";
	// The event sent before this is dropped, not queued: the two sends that follow give exactly
	// two scripts, not three.
	Ready();
	WebUi->SendPausePage(TEXT("class"));
	WebUi->SendPausePage(Hostile);
	ASSERT_EQ(Page->Scripts.Num(), 2);
	// The test before && keeps the script from throwing when the page has not defined
	// window.qirnApp. The event's name "e" comes after its payload.
	EXPECT_EQ(Utf8(Page->Scripts[0]), R"(window.qirnApp && window.qirnApp.receive({"page":"class","e":"pausepage"}))");
	const TArray<TSharedPtr<FJsonObject>> Events = Page->Events();
	ASSERT_TRUE(Events[1].IsValid()) << Utf8(Page->Scripts[1]);
	EXPECT_EQ(Units(Events[1]->GetStringField(TEXT("page"))), Units(Hostile));
}

TEST_F(WebUiBridgeTest, InvitesGoOutWhenTheirListChanges)
{
	ASSERT_TRUE(Page.IsValid());
	UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
	FQIRNInvite First;
	First.Id = 12;
	First.From = Hostile;
	First.Mode = TEXT("pvp");
	First.ReceivedAt = FPlatformTime::Seconds();
	Online->Invites.Add(First);
	Game->Tick(2);
	EXPECT_TRUE(Page->Scripts.IsEmpty()) << "the list waits for the page";

	Ready();
	// Unlike a dropped event, the invite list is not lost while the page is not ready: the first
	// tick after Ready sends it, and the other two find it unchanged and send nothing.
	Game->Tick(3);
	ASSERT_EQ(Page->Scripts.Num(), 1) << "the same list goes out once";
	const TSharedPtr<FJsonObject> Sent = Page->Events()[0];
	ASSERT_TRUE(Sent.IsValid());
	const TArray<TSharedPtr<FJsonValue>>& List = Sent->GetArrayField(TEXT("list"));
	ASSERT_EQ(List.Num(), 1);
	EXPECT_EQ(Units(List[0]->AsObject()->GetStringField(TEXT("from"))), Units(Hostile));

	FQIRNInvite Second = First;
	Second.Id = 2;
	Second.From = TEXT("bob");
	Second.Mode = TEXT("coop");
	// Each change gives one script, the insertion the second and the removal the third. Both carry
	// the whole list, not the difference.
	Online->Invites.Insert(Second, 0);
	Game->Tick(1);
	Online->Invites.RemoveAt(1);
	Game->Tick(1);
	ASSERT_EQ(Page->Scripts.Num(), 3);
	// The script as the game wrote it: quotes and backslashes escaped, the rest as it is.
	EXPECT_EQ(Utf8(Page->Scripts[1]), R"(window.qirnApp && window.qirnApp.receive({"list":[{"id":2,"from":"bob","mode":"coop"},{"id":12,"from":"a\"b\\c</script><b>d)"
		"\xE2\x80\xA8" "e\xF0\x9F\x98\x80" R"(","mode":"pvp"}],"e":"invites"}))");
	EXPECT_EQ(Utf8(Page->EventTexts()[2]), R"({"list":[{"id":2,"from":"bob","mode":"coop"}],"e":"invites"})");
}

TEST_F(WebUiBridgeTest, SettingsActionsStoreClampedValuesAndWriteThem)
{
	ASSERT_TRUE(Page.IsValid());
	struct FCase
	{
		const TCHAR* Message;
		const char* FileLine;
	};
	// Action, key and quality name match in any case, as "SETTING", "FOV" and "ULTRA" show. Out of
	// range, 0.05 rises to 0.2, 200 falls to 110 and -1 rises to 0.
	const FCase Cases[] = {
		{TEXT(R"({"a":"setting","k":"sens","v":0.05})"), "Sensitivity=0.2"},
		{TEXT(R"({"a":"SETTING","k":"FOV","v":200})"), "FieldOfView=110.0"},
		{TEXT(R"({"a":"setting","k":"vol","v":-1})"), "MasterVolume=0.0"},
		{TEXT(R"({"a":"setting","k":"invert","v":true})"), "InvertY=True"},
		{TEXT(R"({"a":"setting","k":"killcam","v":false})"), "Killcam=False"},
		{TEXT(R"({"a":"setting","k":"quality","v":"ULTRA"})"), "GraphicsLevel=3"},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Page->Call(Case.Message));
		// The file is read again after each message, so a value kept in memory until some later
		// save would fail here.
		EXPECT_NE(Utf8(SettingsFile()).find(Case.FileLine), std::string::npos) << Utf8(Case.Message) << "\n" << Utf8(SettingsFile());
	}
	EXPECT_FLOAT_EQ(GQIRNSensitivity, 0.2f);
	EXPECT_FLOAT_EQ(GQIRNFieldOfView, 110.0f);
	EXPECT_TRUE(GQIRNInvertY);
	EXPECT_FALSE(GQIRNKillcam);

	// A missing value, an unknown key and a value of the wrong type.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"setting","k":"fov"})")));
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"setting","k":"gamma","v":2})")));
	// 110 is still the value from the loop: a missing value means no change, not a zero that would
	// clamp to the lower limit of 70.
	EXPECT_FLOAT_EQ(GQIRNFieldOfView, 110.0f);
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"setting","k":"sens","v":"fast"})")));
	EXPECT_FLOAT_EQ(GQIRNSensitivity, 0.2f);
	// An unknown quality name is not ignored as a wrong number is: the level goes from 3, stored
	// by "ULTRA" above, to 2.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"setting","k":"quality","v":"best"})")));
	EXPECT_NE(Utf8(SettingsFile()).find("GraphicsLevel=2"), std::string::npos);
	EXPECT_EQ(Utf8(SettingsFile()).find("gamma"), std::string::npos);
}

// The master volume goes to the world's audio device at once, clamped, as the file has it.
TEST_F(WebUiBridgeTest, VolumeIsAppliedToTheWorldAtOnce)
{
	ASSERT_TRUE(Page.IsValid());
	FAudioDeviceHandle Device = Game->World()->GetAudioDevice();
	ASSERT_TRUE(Device.IsValid());
	// Unlike the 1.5 loaded from the file in the hello test, a volume set by the page is held to 0
	// to 1: 7 becomes 1 and -1 becomes 0.
	const struct
	{
		const TCHAR* Message;
		const char* FileLine;
		float Volume;
	} Cases[] = {
		{TEXT(R"({"a":"setting","k":"vol","v":0.25})"), "MasterVolume=0.25", 0.25f},
		{TEXT(R"({"a":"setting","k":"Vol","v":7})"), "MasterVolume=1.0", 1.0f},
		{TEXT(R"({"a":"setting","k":"vol","v":-1})"), "MasterVolume=0.0", 0.0f},
	};
	for (const auto& Case : Cases)
	{
		ASSERT_TRUE(Page->Call(Case.Message));
		EXPECT_NE(Utf8(SettingsFile()).find(Case.FileLine), std::string::npos) << Utf8(Case.Message);
		// No tick runs in this loop, so the device must have the new volume by the time Call
		// returns.
		EXPECT_FLOAT_EQ(Device->GetTransientPrimaryVolume(), Case.Volume) << Utf8(Case.Message);
	}
}

TEST_F(WebUiBridgeTest, SignInNeedsATokenAndSignOutForgetsIt)
{
	ASSERT_TRUE(Page.IsValid());
	UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
	Site.AddAccount("ann", "night shift");
	const FString Token = FromUtf8(Site.IssueToken("ann"));
	// An empty token, a number in its place and no token at all: the name alone never signs the
	// player in.
	for (const TCHAR* Ignored : {TEXT(R"({"a":"signedin","name":"ann","token":""})"), TEXT(R"({"a":"signedin","name":"ann","token":42})"),
			 TEXT(R"({"a":"signedin","name":"ann"})")})
	{
		ASSERT_TRUE(Page->Call(Ignored));
		EXPECT_NE(Online->AccountState, EQIRNAccountState::SignedIn) << Utf8(Ignored);
	}
	// The token is pasted into the JSON as it is, which works as long as the site's tokens hold no
	// quotes or backslashes.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"SignedIn","name":"ann","token":")") + Token + TEXT("\"}")));
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	EXPECT_EQ(Utf8(Online->Token), Utf8(Token));

	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"signedout"})")));
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	// Hello hands the token to the page, so changing the state alone would not be enough to forget
	// the account.
	EXPECT_TRUE(Online->Token.IsEmpty());
}

TEST_F(WebUiBridgeTest, PlayBuildsTheMatchSetUpFromThePage)
{
	ASSERT_TRUE(Page.IsValid());
	UQIRNMatch* Match = UQIRNMatch::Get(Game->World());
	// Codes and modes that are no plain names never reach the match, and the menu stays.
	for (const TCHAR* Refused : {TEXT(R"({"a":"play"})"), TEXT(R"({"a":"play","code":"AB?x=1"})"), TEXT(R"({"a":"play","code":"../ws"})"),
			 TEXT(R"({"a":"play","code":"ABC123","mode":"tdm?qirnmatch=X"})"), TEXT(R"({"a":"play","code":7})")})
	{
		ASSERT_TRUE(Page->Call(Refused));
		EXPECT_FALSE(Match->bPending) << Utf8(Refused);
		// A refusal has to come before the page is hidden, or the player would be left with
		// neither menu nor match.
		EXPECT_TRUE(WebUi->bVisible) << Utf8(Refused);
	}

	// Only the code is needed. What the page leaves out takes defaults, so the class has no name
	// but still a secondary weapon.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"PLAY","code":"ABC123"})")));
	ASSERT_TRUE(Match->bPending);
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_EQ(Utf8(Match->PendingSetup.Code), "ABC123");
	EXPECT_EQ(Utf8(Match->PendingSetup.Mode), "tdm");
	EXPECT_TRUE(Match->PendingSetup.Class.Name.IsEmpty());
	EXPECT_EQ(Utf8(Match->PendingSetup.Class.Secondary), "sidearm");
	EXPECT_TRUE(Match->PendingSetup.Streaks.IsEmpty());
	EXPECT_EQ(Match->PendingSetup.ClassIndex, 0);
	EXPECT_FALSE(Match->PendingSetup.bPrivate);

	// A second "play" replaces the set-up that is still pending. "host" fills PlayerName and
	// "offline" sets bPrivate. The 3 among the streaks is skipped, which leaves two, but the 7
	// among the classes becomes a default loadout, so the entries keep the positions the page gave
	// them. "selected" 2.9 is cut to 2.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"play","code":"R2D2","mode":"ffa","map":"terminal","host":"bob","offline":true,"isHost":true,)"
								 R"("cls":{"name":"Scout","primary":"smg"},"streaks":["uav",3,"airstrike"],"classes":[{"name":"A"},7],"selected":2.9})")));
	const FQIRNMatchSetup& Setup = Match->PendingSetup;
	EXPECT_EQ(Utf8(Setup.Code), "R2D2");
	EXPECT_EQ(Utf8(Setup.Mode), "ffa");
	EXPECT_EQ(Utf8(Setup.Map), "terminal");
	EXPECT_EQ(Utf8(Setup.PlayerName), "bob");
	EXPECT_TRUE(Setup.bPrivate);
	EXPECT_TRUE(Setup.bHost);
	EXPECT_EQ(Utf8(Setup.Class.Name), "Scout");
	EXPECT_EQ(Utf8(Setup.Class.Primary), "smg");
	ASSERT_EQ(Setup.Streaks.Num(), 2);
	EXPECT_EQ(Utf8(Setup.Streaks[1]), "airstrike");
	ASSERT_EQ(Setup.Loadouts.Num(), 2);
	EXPECT_EQ(Utf8(Setup.Loadouts[0].Name), "A");
	EXPECT_EQ(Utf8(Setup.Loadouts[1].Secondary), "sidearm");
	EXPECT_EQ(Setup.ClassIndex, 2);
}

TEST_F(WebUiBridgeTest, ClassReplacesStreaksOnlyWhenThreeCome)
{
	ASSERT_TRUE(Page.IsValid());
	UQIRNMatch* Match = UQIRNMatch::Get(Game->World());
	// Start values that no message below sends, so an unwanted overwrite would show.
	Match->Streaks = {TEXT("uav"), TEXT("sentry"), TEXT("nuke")};
	Match->ClassIndex = 4;
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":"Scout","streaks":["a","b","c"],"selected":1})")));
	EXPECT_EQ(Utf8(Match->Streaks[0]), "uav") << "a class that is no object changes nothing";
	EXPECT_EQ(Match->ClassIndex, 4);

	// The class is an object this time, so the message counts, but two streaks do not replace the
	// three in place.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":{"name":"Scout"},"streaks":["a","b"]})")));
	EXPECT_EQ(Utf8(Match->Streaks[0]), "uav");
	EXPECT_EQ(Match->ClassIndex, 4) << "without \"selected\" the index stays";
	EXPECT_TRUE(Match->Class.Name.IsEmpty()) << "the room's spawn applies the class";

	// Three streaks replace the old list whole, and "selected" 1.9 is cut to 1, not rounded to 2.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"class","cls":{"name":"Heavy"},"streaks":["a","b","c"],"selected":1.9})")));
	ASSERT_EQ(Match->Streaks.Num(), 3);
	EXPECT_EQ(Utf8(Match->Streaks[2]), "c");
	EXPECT_EQ(Match->ClassIndex, 1);
}

TEST_F(WebUiBridgeTest, MenuClosingActionsFollowTheView)
{
	ASSERT_TRUE(Page.IsValid());
	ASSERT_TRUE(WebUi->bVisible);
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"pause","open":true})")));
	EXPECT_TRUE(WebUi->bVisible);
	// On the menu nothing would replace the page.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"leave"})")));
	EXPECT_TRUE(WebUi->bVisible);
	// Without "open" the action counts as closing, so the page goes without an explicit false.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"pause"})")));
	EXPECT_FALSE(WebUi->bVisible);
	ASSERT_TRUE(WebUi->ShowMenu());
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"Resume"})")));
	EXPECT_FALSE(WebUi->bVisible);
	// The "leave" that did nothing in the menu view hides the page in the pause view.
	WebUi->ShowPause();
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"leave"})")));
	EXPECT_FALSE(WebUi->bVisible);
	EXPECT_EQ(WebUi->Overlay->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(WebUiBridgeTest, OpenLaunchesOnlySafeAddressesWhole)
{
	ASSERT_TRUE(Page.IsValid());
	const FString Site = SiteUrl;
	struct FCase
	{
		FString Url;
		bool bLaunched;
	};
	// The plain http address passes because it is the site's own; the same path on another http
	// host is refused. A space, a line break or a user part spoils an otherwise good https
	// address, and a scheme without a host is no address.
	const FCase Cases[] = {
		{TEXT("HTTPS://vantorel.example/dashboard?tab=1"), true},
		{Site + TEXT("/dashboard"), true},
		{TEXT("http://vantorel.example/dashboard"), false},
		{TEXT("https://vantorel.example/a b"), false},
		{TEXT("https://user@vantorel.example/"), false},
		{TEXT("https://vantorel.example/\n--new-window"), false},
		{TEXT("javascript:alert(1)"), false},
		{TEXT("file:///etc/passwd"), false},
		{TEXT("ftp://vantorel.example/"), false},
		{TEXT("https://"), false},
		{TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Before = FPlatformProcess::GetLaunchedURLs().Num();
		// Built with the JSON writer because one address holds a line break, which may not stand
		// raw inside a JSON string.
		TSharedRef<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->SetStringField(TEXT("a"), TEXT("open"));
		Message->SetStringField(TEXT("url"), Case.Url);
		ASSERT_TRUE(Page->Call(WriteCondensed(Message)));
		const TArray<FString> Launched = FPlatformProcess::GetLaunchedURLs();
		// The list of launched addresses grows over the loop, so each case is measured against its
		// own count from before the call.
		ASSERT_EQ(Launched.Num(), Before + (Case.bLaunched ? 1 : 0)) << Utf8(Case.Url);
		if (Case.bLaunched)
		{
			// The address goes out as the page gave it, with "HTTPS" in capitals and the query
			// kept.
			EXPECT_EQ(Utf8(Launched.Last()), Utf8(Case.Url));
		}
	}
}

TEST_F(WebUiBridgeTest, AKeyCaptureTellsThePageEachOutcome)
{
	ASSERT_TRUE(Page.IsValid());
	Ready();
	FSlateApplication& App = FSlateApplication::Get();
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"qhcapture"})")));
	ASSERT_TRUE(QIRNTour::IsCapturing());
	// Escape goes past the page to the capture, which it cancels.
	EXPECT_FALSE(WebUi->PadInput->HandleKeyDownEvent(App, FKeyEvent(EKeys::Escape)));
	// The direct call showed that the page's input lets the key by; sent through the application,
	// it reaches the capture.
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Escape));
	EXPECT_FALSE(QIRNTour::IsCapturing());

	// A key the game uses is refused and the capture goes on; then one is saved.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"qhcapture"})")));
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::W));
	EXPECT_TRUE(QIRNTour::IsCapturing());
	App.ProcessKeyDownEvent(FKeyEvent(EKeys::Tilde));
	EXPECT_FALSE(QIRNTour::IsCapturing());
	// Starting a capture sends nothing, so three outcomes make three events. A cancel is not ok
	// and has an empty reason, a refusal carries the text to show, and a success carries the label
	// "~", while the file stores the key's name, "Tilde".
	EXPECT_EQ(Utf8(FString::Join(Page->EventTexts(), TEXT("\n"))),
		R"({"ok":false,"reason":"","label":"","e":"qh"})" "\n"
		R"({"ok":false,"reason":"W is already used for moving - pick another key.","label":"","e":"qh"})" "\n"
		R"({"ok":true,"reason":"","label":"~","e":"qh"})");
	EXPECT_NE(Utf8(SettingsFile()).find("QuickHideKey=Tilde"), std::string::npos);
}

TEST_F(WebUiBridgeTest, TourAndQuitAreTheGamesOwn)
{
	ASSERT_TRUE(Page.IsValid());
	ASSERT_FALSE(QIRNTour::IsActive());
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"tour"})")));
	EXPECT_TRUE(QIRNTour::IsActive());
	// The action is a switch: sent again, it stops the running tour.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"TOUR"})")));
	EXPECT_FALSE(QIRNTour::IsActive());
	// Read first, so that an exit flag already set could not pass for the work of "quit".
	EXPECT_FALSE(IsEngineExitRequested());
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"quit"})")));
	EXPECT_TRUE(IsEngineExitRequested());
}

TEST_F(WebUiBridgeTest, IgnoresWhatIsNoAction)
{
	ASSERT_TRUE(Page.IsValid());
	// No JSON, JSON that is no object, an object without "a", an unknown action, a number as its
	// name, and a "ready" without its closing brace, which a lenient parser would take and so mark
	// the page ready.
	for (const TCHAR* Message : {TEXT("not json"), TEXT("[1,2]"), TEXT(R"("ready")"), TEXT(R"({"b":1})"), TEXT(R"({"a":"dance"})"), TEXT(R"({"a":7})"),
			 TEXT(R"({"a":"ready")")})
	{
		// Call returns true for ignored messages too, so its result does not tell whether an
		// action was taken; the state has to be checked.
		ASSERT_TRUE(Page->Call(Message));
		EXPECT_FALSE(WebUi->bPageReady) << Utf8(Message);
		EXPECT_TRUE(WebUi->bVisible) << Utf8(Message);
	}
	EXPECT_TRUE(Page->Scripts.IsEmpty());
}

TEST_F(WebUiBridgeTest, APageOfAnotherOriginIsNeitherAnsweredNorLoaded)
{
	ASSERT_TRUE(Page.IsValid());
	// Execute needs a bound delegate. Its result is true when the load is to be stopped, which is
	// why the cases below name bRefused.
	ASSERT_TRUE(Page->OnBeforeBrowse.IsBound());
	struct FCase
	{
		FString Url;
		bool bRefused;
	};
	const FString Port = FString::FromInt(Site.GetPort());
	const FCase Cases[] = {
		{SiteUrl + TEXT("/play/app.html#settings"), false},
		{SiteUrl + TEXT("/play/other.html?x=1"), false},
		{TEXT("HTTP://127.0.0.1:") + Port + TEXT("/"), false},
		{TEXT("http://127.0.0.1:") + FString::FromInt(Site.GetPort() + 1) + TEXT("/play/app.html"), true},
		{TEXT("https://127.0.0.1:") + Port + TEXT("/play/app.html"), true},
		{TEXT("http://localhost:") + Port + TEXT("/play/app.html"), true},
		{TEXT("http://evil.example/play/app.html"), true},
		{TEXT("data:text/html,<script>ue.qirn.hello()</script>"), true},
		{TEXT("javascript:void(0)"), true},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Page->OnBeforeBrowse.Execute(Case.Url), Case.bRefused) << Utf8(Case.Url);
	}

	UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
	Site.AddAccount("ann", "night shift");
	Online->SetSignedIn(TEXT("ann"), FromUtf8(Site.IssueToken("ann")), false);
	// Setting the address directly goes past OnBeforeBrowse, so from here on the calls themselves
	// must check the origin.
	Page->Url = TEXT("http://evil.example/play/app.html");
	EXPECT_EQ(Utf8(Page->Hello()), "{}");
	// Nor can it plant an account to be remembered.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"signedin","name":"mallory","token":"planted"})")));
	EXPECT_EQ(Utf8(Online->AccountName), "ann");
	// Nor may it end the account or mark itself ready, which would open the way for events.
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"signedout"})")));
	ASSERT_TRUE(Page->Call(TEXT(R"({"a":"ready"})")));
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedIn);
	EXPECT_FALSE(WebUi->bPageReady);

	// The same page object is answered again once its address is back: the origin is checked at
	// each call, not remembered.
	Page->Url = SiteUrl + TEXT("/play/app.html");
	EXPECT_NE(Utf8(Page->Hello()).find(Utf8(Online->Token)), std::string::npos);
}

namespace
{
	// The menu's address given whole: its origin, not the site's, is the trusted one.
	class WebUiMenuUrlTest : public WebUiFixture
	{
	protected:
		// The fixture puts this after its own -QIRNSite option, so both addresses are given and
		// the test shows which one counts.
		FString CommandLine() const override { return TEXT("-QIRNMenuUrl=https://menu.example:8443/app/start.html"); }
	};
}

TEST_F(WebUiMenuUrlTest, TrustsTheOriginOfTheGivenAddress)
{
	ASSERT_TRUE(Page.IsValid());
	EXPECT_EQ(Utf8(Page->Url), "https://menu.example:8443/app/start.html");
	EXPECT_FALSE(Page->OnBeforeBrowse.Execute(TEXT("https://menu.example:8443/other")));
	EXPECT_TRUE(Page->OnBeforeBrowse.Execute(SiteUrl + TEXT("/play/app.html")));
	// Without ":8443" the port is the https default, 443, and so the origin is another one.
	EXPECT_TRUE(Page->OnBeforeBrowse.Execute(TEXT("https://menu.example/app/start.html")));
}
