// The main menu built in code that the menu map's set-up puts up, against the stand-in site: its
// cover over the lobby backdrop, the page following the account state, the sign-in page's checks
// before anything is sent, signing in by keyboard and signing out, the friends panel and where its
// rows go, the main page's actions, the quick-hide key page, the invite cards, and pictures of the
// sign-in and main pages.

#include "QIRNMenuWidget.h"
#include "ScriptMembers.h"

#include "Audio/AudioLog.h"
#include "Blueprint/UserWidget.h"
#include "Components/Button.h"
#include "Components/EditableTextBox.h"
#include "Components/Image.h"
#include "Components/ScrollBox.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/WidgetSwitcher.h"
#include "EngineUtils.h"
#include "CredentialStore.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GoldenPicture.h"
#include "HAL/PlatformProcess.h"
#include "HttpModule.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNLobby.h"
#include "QIRNOnline.h"
#include "QIRNTour.h"
#include "ScopedTempDir.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "UObject/UObjectIterator.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
// Sends a whole keystroke through Slate, down and then up, so it reaches whatever has the keyboard
// focus, as a real key would. Tests therefore set or check the focus first.
void Press(const FKey& Key)
{
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key));
	FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key));
}

std::string TextOf(const UTextBlock* Text) { return Utf8(Text->GetText().ToString()); }

// The button whose label reads Label, among the menu's widgets.
UButton* ButtonLabelled(const UUserWidget* Menu, const char* Label)
{
	// ForEachWidget visits the entire tree and can't be stopped early, so Found also serves to
	// skip what comes after the first match.
	UButton* Found = nullptr;
	Menu->WidgetTree->ForEachWidget([&Found, Label](UWidget* Widget) {
		const UTextBlock* Text = Cast<UTextBlock>(Widget);
		if (Found || !Text || Utf8(Text->GetText().ToString()) != Label)
		{
			return;
		}
		// The label is a text inside the button, possibly several panels deep, so the search
		// climbs from the text to the nearest button above it. A text with no button over it
		// leaves Found null and the walk goes on.
		for (UWidget* Up = Widget->GetParent(); Up && !Found; Up = Up->GetParent())
		{
			Found = Cast<UButton>(Up);
		}
	});
	// Null when no button has that exact label; tests use this to see that a button is gone.
	return Found;
}

// Presses the button from the keyboard.
void PressButton(UButton* Button)
{
	// Stops this helper when the label was not found, but the calling test runs on.
	ASSERT_NE(Button, nullptr);
	Button->SetKeyboardFocus();
	Press(EKeys::Enter);
}
}

// The game on the menu map against the stand-in site, signed out, with the menu on screen.
class MenuWidget : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Settings and credentials go to a temporary folder, and this has to happen before the
		// game opens and reads them. The test then starts signed out and leaves the user's own
		// files alone.
		ASSERT_FALSE(Temp.Get().IsEmpty());
		FPaths::SetProjectSavedDir(Temp / TEXT("Saved"));
		FConfigCacheIni::InitializeConfigSystem();
		FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
		Site.AddAccount("ann", "s3cret pass");
		// The site has to be running before its address goes into the command line below.
		ASSERT_NE(Site.Start(), 0);
		FWorldHarness::FOptions Options;
		Options.Map = TEXT("L_QIRN_Menu");
		// The switch keeps the web page (and its browser) off the menu map.
		Options.CommandLine = TEXT("-QIRNNativeMenu -QIRNSite=") + FromUtf8(Site.Url()) + TEXT("/");
		Options.SavedDir = Temp / TEXT("Saved");
		Game = MakeUnique<FWorldHarness>(Options);
		ASSERT_TRUE(Game->IsOpen());
		Online = UQIRNOnline::Get(Game->World());
		ASSERT_NE(Online, nullptr);
		// Signed out from the start, before any frame: the set-up puts the menu up on the first one.
		ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut && MenusOnScreen().Num() > 0; }));
		const TArray<UQIRNMenuWidget*> Menus = MenusOnScreen();
		ASSERT_EQ(Menus.Num(), 1);
		Menu = Menus[0];
		Game->Tick(1);
	}

	void TearDown() override
	{
		// The game is closed first, while the site can still answer it. The settings after that
		// are shared by the whole process and are put back to empty, so that the next test starts
		// without them.
		Game.Reset();
		Site.Stop();
		FHttpModule::Get().SetCACertificatePem(FString());
		FCredentialStore::SetTestFolder(FString());
		FPaths::SetProjectSavedDir(FString());
	}

	// The menus built in code on screen in the game's world.
	TArray<UQIRNMenuWidget*> MenusOnScreen() const
	{
		TArray<UQIRNMenuWidget*> Menus;
		// TObjectIterator walks the live objects of the class in the whole process, so menus of
		// other worlds and ones taken off the screen have to be filtered out.
		for (TObjectIterator<UQIRNMenuWidget> It; It; ++It)
		{
			if (It->GetWorld() == Game->World() && It->IsInViewport())
			{
				Menus.Add(*It);
			}
		}
		return Menus;
	}

	// The switcher's pages are 0 for waiting, 1 for signing in and 2 for the main page.
	int32 Page() const { return ObjectMember<UWidgetSwitcher>(Menu, TEXT("Switcher"))->GetActiveWidgetIndex(); }

	int32 SignInRequests() const
	{
		int32 Count = 0;
		for (const SiteRequest& Request : Site.Requests())
		{
			// The conditional covers the whole || expression, so a request to either address adds
			// 1 and the rest add 0.
			Count += Request.Path() == "/api/auth/login" || Request.Path() == "/api/auth/register" ? 1 : 0;
		}
		return Count;
	}

	// Replaces the whole text of the box without sending keys, so the box needs no focus.
	void Type(UEditableTextBox* Box, const TCHAR* Text) { Box->SetText(FText::FromString(Text)); }

	// The menu painted as on a 1920 x 1080 screen, moved so that Corner is the picture's top left.
	const FSlateWindowElementList& PaintFrom(const FVector2D& Corner)
	{
		// The list is a member and is returned by reference, so it is emptied first, and a picture
		// has to be taken before the next call.
		Elements.ResetElementList();
		// Shifting by -Corner brings that point to 0,0: with (64, 200) a 544 by 512 picture shows
		// x from 64 to 608 and y from 200 to 712.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(-Corner));
		Menu->GetCachedWidget()->Paint(FPaintArgs(), Geometry, FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f), Elements, 0, FWidgetStyle(), true);
		return Elements;
	}

	// Members are destroyed in reverse order, so the temporary folder outlasts the site and the
	// game that use it.
	FScopedTempDir Temp;
	StandInSite Site;
	TUniquePtr<FWorldHarness> Game;
	UQIRNOnline* Online = nullptr;
	UQIRNMenuWidget* Menu = nullptr;
	FSlateWindowElementList Elements;
};

TEST_F(MenuWidget, CoverStaysWithoutALobbyAndFadesOnceTheLobbyIsReady)
{
	// The menu map's set-up brought a lobby; without it the cover stays.
	for (TActorIterator<AQIRNLobby> It(Game->World()); It; ++It)
	{
		It->Destroy();
	}
	// Ten seconds are far longer than a lobby takes to get ready, so a cover that fell on time
	// alone would be seen here.
	Game->Tick(20, 0.5f);
	EXPECT_EQ(Menu->CoverOpacity, 1.0f) << "no lobby in the world";
	EXPECT_TRUE(ObjectMember<UImage>(Menu, TEXT("Backdrop"))->IsVisible());

	// The cover stays until the lobby has been ready 1.5 s, then fades at 0.625 a second.
	ASSERT_NE(Game->World()->SpawnActor<AQIRNLobby>(FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
	Game->Tick(1);
	ASSERT_FALSE(AQIRNLobby::IsSceneReady(Game->World()));
	EXPECT_EQ(Menu->CoverOpacity, 1.0f);
	ASSERT_TRUE(Game->TickUntil([this]() { return AQIRNLobby::IsSceneReady(Game->World()); }));
	EXPECT_NEAR(Menu->CoverOpacity, 0.99375f, 1e-4f) << "the widgets tick after the world: the frame that made it ready fades 0.01 s";
	// Four frames of 0.2 s at 0.625 a second take off 0.5.
	Game->Tick(4, 0.2f);
	EXPECT_NEAR(Menu->CoverOpacity, 0.49375f, 1e-4f);
	EXPECT_NEAR(ObjectMember<UImage>(Menu, TEXT("Backdrop"))->GetRenderOpacity(), 0.49375f, 1e-4f);
	EXPECT_TRUE(ObjectMember<UImage>(Menu, TEXT("Backdrop"))->IsVisible());
	// Another 0.5 would go below zero, so the opacity is clamped to 0 and the image is then
	// hidden.
	Game->Tick(4, 0.2f);
	EXPECT_EQ(Menu->CoverOpacity, 0.0f);
	EXPECT_FALSE(ObjectMember<UImage>(Menu, TEXT("Backdrop"))->IsVisible());
	// Read once the image is hidden, so the comparison below covers the drift that goes on behind
	// the scenes.
	const float Scale = ObjectMember<UImage>(Menu, TEXT("Backdrop"))->GetRenderTransform().Scale.X;
	Game->Tick(10, 1.0f);
	EXPECT_NE(ObjectMember<UImage>(Menu, TEXT("Backdrop"))->GetRenderTransform().Scale.X, Scale) << "the background keeps drifting";
	EXPECT_EQ(Menu->CoverOpacity, 0.0f) << "the cover never comes back";
}

// Each step relies on the focus that the one before has left: the name box, the password box, the
// recommended key, DONE and at last PLAY SOLO.
TEST_F(MenuWidget, SignsInByKeyboardAndSignsOutBackToTheSignInPage)
{
	EXPECT_EQ(Page(), 1);
	EXPECT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox"))->HasKeyboardFocus()) << "the sign-in page comes up with the name box focused";
	EXPECT_FALSE(ObjectMember<UWidget>(Menu, TEXT("FriendsPanel"))->IsVisible());
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("LoginTitle"))), "SIGN IN");

	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("  ann "));
	Press(EKeys::Tab);
	ASSERT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox"))->HasKeyboardFocus()) << "Tab moves on to the password";
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Press(EKeys::Enter);
	// No frame has run since Enter, so the state and the page change within the key event itself.
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SigningIn);
	EXPECT_EQ(Page(), 0) << "waiting while the sign-in runs";
	EXPECT_FALSE(ObjectMember<UButton>(Menu, TEXT("LoginButton"))->GetIsEnabled());
	// This second Enter comes while the first request is still running; the count of requests
	// below shows that it was dropped.
	Press(EKeys::Enter);

	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	EXPECT_EQ(SignInRequests(), 1) << "Enter while signing in sends nothing more";
	EXPECT_EQ(Page(), 2);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("WelcomeName"))), "ANN");
	EXPECT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox"))->GetText().IsEmpty()) << "the password is not kept once signed in";
	EXPECT_TRUE(ObjectMember<UWidget>(Menu, TEXT("FriendsPanel"))->IsVisible());

	// Without a quick-hide key the key page opens by itself, capturing; the recommended key by
	// keyboard, then DONE, lands on PLAY SOLO.
	ASSERT_TRUE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	EXPECT_TRUE(QIRNTour::IsCapturing());
	EXPECT_TRUE(ObjectMember<UButton>(Menu, TEXT("QhSuggest"))->HasKeyboardFocus());
	EXPECT_FALSE(ObjectMember<UButton>(Menu, TEXT("QhDone"))->GetIsEnabled());
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhMainKey"))), "NOT SET");
	// Enter works the focused button although a key is being captured, so the saved key is the
	// recommended one and not Enter.
	Press(EKeys::Enter);
	EXPECT_FALSE(QIRNTour::IsCapturing());
	EXPECT_EQ(QIRNTour::GetQuickHideKey(), EKeys::Tilde);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhStatus"))), "Saved. Try it now: press ~ - then press it again to come back.");
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhMainKey"))), "~");
	// Saving a key enables DONE and moves the focus to it.
	ASSERT_TRUE(ObjectMember<UButton>(Menu, TEXT("QhDone"))->HasKeyboardFocus());
	Press(EKeys::Enter);
	EXPECT_FALSE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	EXPECT_TRUE(ObjectMember<UButton>(Menu, TEXT("FirstPlayButton"))->HasKeyboardFocus());

	Online->SignOut();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut; }));
	EXPECT_EQ(Page(), 1);
	// The spaces were cut from the copy sent to the site, not from the box.
	EXPECT_EQ(Utf8(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox"))->GetText().ToString()), "  ann ") << "the name stays as typed";
	EXPECT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox"))->HasKeyboardFocus());
	EXPECT_FALSE(ObjectMember<UWidget>(Menu, TEXT("FriendsPanel"))->IsVisible());
}

TEST_F(MenuWidget, LocalChecksSendNothingAndAFailedSignInShowsTheSitesAnswer)
{
	struct FCase
	{
		bool bCreate;
		const TCHAR* Name;
		const TCHAR* Password;
		const TCHAR* Confirmation;
		const char* Message;
	};
	const FCase Cases[] = {
		{false, TEXT("an"), TEXT("s3cret pass"), TEXT(""), "Usernames are 3-16 letters, numbers or _."},
		{false, TEXT("ann"), TEXT("short"), TEXT(""), "Passwords are at least 8 characters."},
		{true, TEXT("newbie"), TEXT("long enough"), TEXT("long enough!"), "The two passwords don't match."},
	};
	for (const FCase& Case : Cases)
	{
		// The mode is set before the boxes are filled. Setting it, even to the mode already shown,
		// clears the last error, so a message can't be left over from the row before.
		Menu->SetCreateMode(Case.bCreate);
		Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), Case.Name);
		Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), Case.Password);
		Type(ObjectMember<UEditableTextBox>(Menu, TEXT("ConfirmBox")), Case.Confirmation);
		ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox"))->SetKeyboardFocus();
		Press(EKeys::Enter);
		EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("LoginError"))), Case.Message) << Utf8(Case.Name);
		EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	}
	// A request sent by mistake would reach the site during these frames; counting without them
	// could miss it.
	Game->Tick(5);
	EXPECT_EQ(SignInRequests(), 0);

	// Create mode shows the confirmation and names the page and button after it; sign-in mode hides it.
	Menu->SetCreateMode(true);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("LoginTitle"))), "CREATE ACCOUNT");
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("LoginButtonLabel"))), "CREATE ACCOUNT");
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("ToggleLabel"))), "HAVE AN ACCOUNT?  SIGN IN");
	EXPECT_TRUE(ObjectMember<UVerticalBox>(Menu, TEXT("ConfirmRow"))->IsVisible());
	EXPECT_TRUE(ObjectMember<UTextBlock>(Menu, TEXT("LoginError"))->GetText().IsEmpty());
	Menu->SetCreateMode(false);
	EXPECT_FALSE(ObjectMember<UVerticalBox>(Menu, TEXT("ConfirmRow"))->IsVisible());

	// This password is long enough for the local checks, so it is the site that refuses it. Enter
	// in the name box submits the form too.
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("wrong password"));
	ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox"))->SetKeyboardFocus();
	Press(EKeys::Enter);
	// Waits for the message as well as the state, since the state was SignedOut before the attempt
	// too.
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut && !ObjectMember<UTextBlock>(Menu, TEXT("LoginError"))->GetText().IsEmpty(); }));
	EXPECT_EQ(SignInRequests(), 1);
	EXPECT_EQ(Page(), 1);
	EXPECT_NE(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("LoginError"))), "");
	EXPECT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox"))->HasKeyboardFocus()) << "the password box, to try again";
}

TEST_F(MenuWidget, FriendsPanelSendsAndCancelsARequestAndRebuildsOnlyOnChange)
{
	Site.AddAccount("bob", "bobs password");
	// With a key already saved, the quick-hide page doesn't open by itself after signing in, where
	// it would take the focus from the main page.
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	ASSERT_TRUE(Game->TickUntil([this]() { return ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildrenCount() > 0; }));
	ASSERT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildrenCount(), 1) << "only the no-friends text";
	// Kept to be compared by address: a rebuild makes new widgets, so the same one in place means
	// that the list was left alone.
	UWidget* NoFriends = ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(0);
	Online->RefreshFriends();
	Game->Tick(20, 0.05f);
	EXPECT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(0), NoFriends) << "the same answer rebuilds nothing";

	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("FriendBox")), TEXT("  bob  "));
	ObjectMember<UEditableTextBox>(Menu, TEXT("FriendBox"))->SetKeyboardFocus();
	Press(EKeys::Enter);
	// Waits for the button as well as the data, because the row is a separate result of the
	// service's change.
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->OutgoingRequests.Num() == 1 && ButtonLabelled(Menu, "CANCEL"); }));
	EXPECT_EQ(Utf8(Online->OutgoingRequests[0]), "bob") << "sent without the spaces";
	EXPECT_TRUE(ObjectMember<UEditableTextBox>(Menu, TEXT("FriendBox"))->GetText().IsEmpty());
	EXPECT_FALSE(ObjectMember<UTextBlock>(Menu, TEXT("FriendMsg"))->GetText().IsEmpty());
	EXPECT_NE(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(0), NoFriends) << "rebuilt for the sent request";

	PressButton(ButtonLabelled(Menu, "CANCEL"));
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->OutgoingRequests.Num() == 0 && !ButtonLabelled(Menu, "CANCEL"); }));

	// An empty ADD sends nothing.
	const size_t Before = Site.Requests().size();
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("FriendBox")), TEXT("   "));
	PressButton(ButtonLabelled(Menu, "ADD"));
	Game->Tick(5);
	// Looks just at what was sent after Before, since the request for bob is earlier in the same
	// log. Other calls may go out in these frames and are let through.
	for (size_t Index = Before; Index < Site.Requests().size(); ++Index)
	{
		// rfind with position 0 asks whether the path starts with this text: 0 means yes, so any
		// other result passes.
		EXPECT_NE(Site.Requests()[Index].Path().rfind("/api/friends/request", 0), 0u) << Site.Requests()[Index].Path();
	}
}

// Where the friends panel puts its rows: a column that scrolls, filling the panel under the
// message line, whose rows follow one another with their gaps; a long list leaves the panel in
// place and starts at the top.
TEST_F(MenuWidget, FriendRowsStackInAScrollingColumnThatFillsThePanel)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	std::string Friends;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		// A comma goes before each entry but the first, which keeps the JSON list valid.
		Friends += std::string(Index ? "," : "") + R"({"name":"pal)" + std::to_string(Index) + R"(","status":"In the menu","online":true,"hosting":false})";
	}
	// The queued reply answers the first request for friends and the scripted one those after it,
	// so the short list comes first and the refresh brings the long one.
	Site.Enqueue("GET", "/api/friends", SiteReply::Json(200, R"({"friends":[{"name":"cat","status":"In the menu","online":true,"hosting":false},)"
		R"({"name":"dan","status":"Offline","online":false,"hosting":false}],"incoming":[{"name":"gus"}],"outgoing":[]})"));
	Site.Script("GET", "/api/friends", SiteReply::Json(200, R"({"friends":[)" + Friends + R"(],"incoming":[],"outgoing":[]})"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->Friends.Num() == 2; }));
	Game->Tick(60, 0.05f);

	// Measures a widget by its geometry from the last paint, so it has to have been painted since
	// its last change.
	auto Box = [](const UWidget* Widget) {
		const FGeometry& Geometry = Widget->GetCachedWidget()->GetPaintSpaceGeometry();
		return FBox2D(Geometry.GetAbsolutePosition(), Geometry.GetAbsolutePosition() + Geometry.GetAbsoluteSize());
	};
	// The panel: 500 wide, 56 from the right edge, 60 from top and bottom; 28 and 26 inside it.
	EXPECT_EQ(Box(ObjectMember<UWidget>(Menu, TEXT("FriendsPanel"))), FBox2D(FVector2D(1364.0, 60.0), FVector2D(1864.0, 1020.0)));
	const UScrollBox* Scroll = Cast<UScrollBox>(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetParent());
	ASSERT_NE(Scroll, nullptr);
	const FBox2D ScrollBox = Box(Scroll);
	// The panel's edges less 28 at the sides and 26 below: 1364 + 28 = 1392, 1864 - 28 = 1836 and
	// 1020 - 26 = 994.
	EXPECT_EQ(ScrollBox.Min.X, 1392.0);
	EXPECT_EQ(ScrollBox.Max.X, 1836.0);
	EXPECT_NEAR(ScrollBox.Max.Y, 994.0, 1e-3);
	EXPECT_NEAR(ScrollBox.Min.Y, Box(ObjectMember<UTextBlock>(Menu, TEXT("FriendMsg"))).Max.Y + 12.0, 1e-3) << "12 under the message line";

	// The requests' title, the request, a spacer, then the two friends: gaps 8, 8, 10, 6.
	ASSERT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildrenCount(), 5);
	// Gaps[Index - 1] is the space between a child and the one above it.
	const double Gaps[] = {8.0, 8.0, 10.0, 6.0};
	EXPECT_EQ(Box(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(0)).Min, ScrollBox.Min);
	for (int32 Index = 1; Index < 5; ++Index)
	{
		SCOPED_TRACE(Index);
		const FBox2D Row = Box(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(Index));
		EXPECT_NEAR(Row.Min.Y, Box(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(Index - 1)).Max.Y + Gaps[Index - 1], 1e-3);
		// Child 2 is the spacer, which is there for its height, so its width is not compared.
		if (Index != 2)
		{
			EXPECT_EQ(Row.Min.X, 1392.0);
			EXPECT_EQ(Row.Max.X, 1836.0) << "rows span the column";
		}
	}

	Online->RefreshFriends();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->Friends.Num() == 40; }));
	// The new rows need a frame to be laid out and painted before they can be measured.
	Game->Tick(1);
	ASSERT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildrenCount(), 40);
	EXPECT_EQ(Box(ObjectMember<UWidget>(Menu, TEXT("FriendsPanel"))), FBox2D(FVector2D(1364.0, 60.0), FVector2D(1864.0, 1020.0))) << "the panel keeps its place";
	EXPECT_EQ(Box(Scroll), ScrollBox);
	EXPECT_EQ(Box(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(0)).Min, ScrollBox.Min) << "the list starts at the top";
	EXPECT_GT(Box(ObjectMember<UVerticalBox>(Menu, TEXT("FriendsList"))->GetChildAt(39)).Min.Y, ScrollBox.Max.Y) << "the last rows lie below, to scroll to";
}

TEST_F(MenuWidget, MyStatsOnlineOpensTheSitesDashboardInTheBrowser)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	// The record of opened addresses may hold entries from before this test, so the new one is
	// counted from here.
	const int32 Before = FPlatformProcess::GetLaunchedURLs().Num();
	PressButton(ButtonLabelled(Menu, "MY STATS ONLINE"));
	const TArray<FString> Launched = FPlatformProcess::GetLaunchedURLs();
	ASSERT_EQ(Launched.Num(), Before + 1);
	// The site's address was given with a slash at its end, and the link has to come out with just
	// one.
	EXPECT_EQ(Utf8(Launched.Last()), Site.Url() + "/dashboard");
}

TEST_F(MenuWidget, JoinWithAnEmptyCodeShowsTheServicesRefusal)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	PressButton(ButtonLabelled(Menu, "JOIN"));
	// The first message says that the code is being looked up; the wait ends when the answer has
	// replaced it.
	ASSERT_TRUE(Game->TickUntil([this]() { return TextOf(ObjectMember<UTextBlock>(Menu, TEXT("MainMsg"))) != "Looking up that code..."; }));
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("MainMsg"))), "Join codes are 6 letters and numbers.");
}

// With no key saved, neither Escape nor the finish call closes the page; once one is saved, DONE
// and Escape both do.
TEST_F(MenuWidget, KeyPageWaitsForAKeyThroughRefusalsAndCancelsAndClosesOnlyWithOne)
{
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	ASSERT_TRUE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());

	Press(EKeys::W);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhStatus"))), "W is already used for moving - pick another key.");
	EXPECT_TRUE(QIRNTour::IsCapturing()) << "a refused key leaves the capture running";
	Press(EKeys::Escape);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhStatus"))), "Pick a key to continue - or use the recommended one.");
	EXPECT_TRUE(QIRNTour::IsCapturing()) << "cancelled without a key: the capture starts again";
	EXPECT_TRUE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	Menu->FinishQuickHidePage();
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhStatus"))), "Pick a key first - or use the recommended one.");
	EXPECT_TRUE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());

	Press(EKeys::K);
	EXPECT_EQ(QIRNTour::GetQuickHideKey(), EKeys::K);
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhStatus"))), "Saved. Try it now: press K - then press it again to come back.");
	EXPECT_TRUE(ObjectMember<UButton>(Menu, TEXT("QhDone"))->GetIsEnabled());
	EXPECT_TRUE(ObjectMember<UButton>(Menu, TEXT("QhDone"))->HasKeyboardFocus());

	// CHANGE opens it again; cancelling with a key saved closes it and keeps the key.
	PressButton(ButtonLabelled(Menu, "DONE  -  LET'S PLAY"));
	ASSERT_FALSE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	PressButton(ButtonLabelled(Menu, "CHANGE"));
	ASSERT_TRUE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	// The page asks for a new key while the main page goes on showing the saved one, so cancelling
	// has nothing to put back.
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhKey"))), "PRESS A KEY");
	EXPECT_EQ(TextOf(ObjectMember<UTextBlock>(Menu, TEXT("QhMainKey"))), "K");
	Press(EKeys::Escape);
	EXPECT_FALSE(ObjectMember<UWidget>(Menu, TEXT("QuickHideModal"))->IsVisible());
	EXPECT_EQ(QIRNTour::GetQuickHideKey(), EKeys::K);
	EXPECT_TRUE(ObjectMember<UButton>(Menu, TEXT("FirstPlayButton"))->HasKeyboardFocus());

	// Taking the menu off the screen ends a running capture.
	PressButton(ButtonLabelled(Menu, "CHANGE"));
	ASSERT_TRUE(QIRNTour::IsCapturing());
	// The capture belongs to QIRNTour and not to the widget, so the menu has to end it when it
	// leaves the screen; otherwise it would go on taking keys with no page to show them.
	Menu->RemoveFromParent();
	EXPECT_FALSE(QIRNTour::IsCapturing());
}

TEST_F(MenuWidget, InviteCardsShowTheSenderAsTextAnnounceNewInvitesOnceAndAnswerThem)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	// Counts the starts of the toast sound so far; comparing with Before leaves out any from
	// earlier.
	const auto Toasts = []() { return FAudioLog::GetStarted(TEXT("/Game/QIRN/FPS/Audio/UI_Toast.UI_Toast")).Num(); };
	const int32 Before = Toasts();
	// Puts invites straight into the service and announces the change, without a request to the
	// site. No frame runs between the calls below, so an answer from the site can't replace the
	// list meanwhile.
	const auto Announce = [this](std::initializer_list<int32> Ids) {
		Online->Invites.Reset();
		for (int32 Id : Ids)
		{
			FQIRNInvite Invite;
			Invite.Id = Id;
			Invite.From = Id == 12 ? TEXT("<b>bob</b>") : TEXT("cat");
			Invite.Mode = Id == 12 ? TEXT("PVP") : TEXT("coop");
			Online->Invites.Add(Invite);
		}
		Online->OnChanged.Broadcast();
	};

	Announce({12});
	ASSERT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("ToastBox"))->GetChildrenCount(), 1);
	bool bLineShown = false;
	Menu->WidgetTree->ForEachWidget([&bLineShown](UWidget* Widget) {
		const UTextBlock* Text = Cast<UTextBlock>(Widget);
		bLineShown = bLineShown || (Text && Utf8(Text->GetText().ToString()) == "<b>bob</b> invited you to DEATHMATCH");
	});
	EXPECT_TRUE(bLineShown) << "the name as sent, as text";
	EXPECT_EQ(Toasts(), Before + 1);

	// The digit 2 is also part of 12, so a search by plain text would take the new id for a known
	// one and play no sound.
	Announce({2, 12});
	ASSERT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("ToastBox"))->GetChildrenCount(), 2);
	EXPECT_EQ(Toasts(), Before + 2) << "id 2 is new beside id 12";
	UWidget* Newest = ObjectMember<UVerticalBox>(Menu, TEXT("ToastBox"))->GetChildAt(0);
	Announce({2, 12});
	EXPECT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("ToastBox"))->GetChildAt(0), Newest) << "the same invites rebuild nothing";
	Announce({2});
	EXPECT_EQ(ObjectMember<UVerticalBox>(Menu, TEXT("ToastBox"))->GetChildrenCount(), 1);
	EXPECT_EQ(Toasts(), Before + 2) << "no sound when invites only went away";

	// Invite 2 is the one left, so this button is on its card and the site has to be told about id
	// 2.
	PressButton(ButtonLabelled(Menu, "DECLINE  (F2)"));
	// The answer may take several frames to go out, so the site's log is searched again until the
	// call turns up.
	ASSERT_TRUE(Game->TickUntil([this]() {
		for (const SiteRequest& Request : Site.Requests())
		{
			if (Request.Method == "POST" && Request.Path() == "/api/invites/2/decline")
			{
				return true;
			}
		}
		return false;
	}));
}

// Pictures of the left column once the fade-in, the focus highlight and the cover have settled:
// the sign-in page with the name box focused, and the main page with PLAY SOLO focused.
TEST_F(MenuWidget, PicturesOfTheSignInAndMainPages)
{
	QIRNTour::SaveQuickHideKey(EKeys::Tilde);
	// Six seconds cover the lobby's wait of 1.5 s and the fade of 1 / 0.625 = 1.6 s; a cover still
	// showing would spoil the picture.
	Game->Tick(120, 0.05f);
	ASSERT_EQ(Menu->CoverOpacity, 0.0f);
	ASSERT_EQ(Page(), 1);
	EXPECT_TRUE(MatchesGoldenPicture(PaintFrom(FVector2D(64.0, 200.0)), 544, 512, TEXT("Menu/Golden/SignInPage.png")));

	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("NameBox")), TEXT("ann"));
	Type(ObjectMember<UEditableTextBox>(Menu, TEXT("PassBox")), TEXT("s3cret pass"));
	Menu->SubmitLogin();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	Game->Tick(60, 0.05f);
	ASSERT_EQ(Page(), 2);
	EXPECT_TRUE(MatchesGoldenPicture(PaintFrom(FVector2D(64.0, 200.0)), 544, 700, TEXT("Menu/Golden/MainPage.png")));
}
