// The main menu built in code on the menu map, against the stand-in site: its cover over the
// lobby backdrop, the page following the account state, the sign-in page's checks before anything
// is sent, signing in by keyboard and signing out.

#include "QIRNMenuWidget.h"

#include "Blueprint/UserWidget.h"
#include "Components/Button.h"
#include "Components/EditableTextBox.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Components/WidgetSwitcher.h"
#include "CredentialStore.h"
#include "Engine/GameInstance.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "HttpModule.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNLobby.h"
#include "QIRNOnline.h"
#include "ScopedTempDir.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
void Press(const FKey& Key)
{
	FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key));
	FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key));
}

std::string TextOf(const UTextBlock* Text) { return Utf8(Text->GetText().ToString()); }
}

// The game on the menu map against the stand-in site, signed out, with the menu on screen.
class MenuWidget : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Temp.Get().IsEmpty());
		FPaths::SetProjectSavedDir(Temp / TEXT("Saved"));
		FConfigCacheIni::InitializeConfigSystem();
		FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
		Site.AddAccount("ann", "s3cret pass");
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
		ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut; }));
		Menu = CreateWidget<UQIRNMenuWidget>(Game->GameInstance()->GetFirstLocalPlayerController(Game->World()));
		ASSERT_NE(Menu, nullptr);
		Menu->AddToViewport(50);
		Game->Tick(1);
	}

	void TearDown() override
	{
		Game.Reset();
		Site.Stop();
		FHttpModule::Get().SetCACertificatePem(FString());
		FCredentialStore::SetTestFolder(FString());
		FPaths::SetProjectSavedDir(FString());
	}

	int32 Page() const { return Menu->Switcher->GetActiveWidgetIndex(); }

	int32 SignInRequests() const
	{
		int32 Count = 0;
		for (const SiteRequest& Request : Site.Requests())
		{
			Count += Request.Path() == "/api/auth/login" || Request.Path() == "/api/auth/register" ? 1 : 0;
		}
		return Count;
	}

	void Type(UEditableTextBox* Box, const TCHAR* Text) { Box->SetText(FText::FromString(Text)); }

	FScopedTempDir Temp;
	StandInSite Site;
	TUniquePtr<FWorldHarness> Game;
	UQIRNOnline* Online = nullptr;
	UQIRNMenuWidget* Menu = nullptr;
};

TEST_F(MenuWidget, CoverStaysWithoutALobbyAndFadesOnceTheLobbyIsReady)
{
	Game->Tick(20, 0.5f);
	EXPECT_EQ(Menu->CoverOpacity, 1.0f) << "no lobby in the world";
	EXPECT_TRUE(Menu->Backdrop->IsVisible());

	// The cover stays until the lobby has been ready 1.5 s, then fades at 0.625 a second.
	ASSERT_NE(Game->World()->SpawnActor<AQIRNLobby>(FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
	Game->Tick(1);
	ASSERT_FALSE(AQIRNLobby::IsSceneReady(Game->World()));
	EXPECT_EQ(Menu->CoverOpacity, 1.0f);
	ASSERT_TRUE(Game->TickUntil([this]() { return AQIRNLobby::IsSceneReady(Game->World()); }));
	EXPECT_NEAR(Menu->CoverOpacity, 0.99375f, 1e-4f) << "the widgets tick after the world: the frame that made it ready fades 0.01 s";
	Game->Tick(4, 0.2f);
	EXPECT_NEAR(Menu->CoverOpacity, 0.49375f, 1e-4f);
	EXPECT_NEAR(Menu->Backdrop->GetRenderOpacity(), 0.49375f, 1e-4f);
	EXPECT_TRUE(Menu->Backdrop->IsVisible());
	Game->Tick(4, 0.2f);
	EXPECT_EQ(Menu->CoverOpacity, 0.0f);
	EXPECT_FALSE(Menu->Backdrop->IsVisible());
	const float Scale = Menu->Backdrop->GetRenderTransform().Scale.X;
	Game->Tick(10, 1.0f);
	EXPECT_NE(Menu->Backdrop->GetRenderTransform().Scale.X, Scale) << "the background keeps drifting";
	EXPECT_EQ(Menu->CoverOpacity, 0.0f) << "the cover never comes back";
}

TEST_F(MenuWidget, SignsInByKeyboardAndSignsOutBackToTheSignInPage)
{
	EXPECT_EQ(Page(), 1);
	EXPECT_TRUE(Menu->NameBox->HasKeyboardFocus()) << "the sign-in page comes up with the name box focused";
	EXPECT_FALSE(Menu->FriendsPanel->IsVisible());
	EXPECT_EQ(TextOf(Menu->LoginTitle), "SIGN IN");

	Type(Menu->NameBox, TEXT("  ann "));
	Press(EKeys::Tab);
	ASSERT_TRUE(Menu->PassBox->HasKeyboardFocus()) << "Tab moves on to the password";
	Type(Menu->PassBox, TEXT("s3cret pass"));
	Press(EKeys::Enter);
	EXPECT_EQ(Online->AccountState, EQIRNAccountState::SigningIn);
	EXPECT_EQ(Page(), 0) << "waiting while the sign-in runs";
	EXPECT_FALSE(Menu->LoginButton->GetIsEnabled());
	Press(EKeys::Enter);

	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedIn; }));
	EXPECT_EQ(SignInRequests(), 1) << "Enter while signing in sends nothing more";
	EXPECT_EQ(Page(), 2);
	EXPECT_EQ(TextOf(Menu->WelcomeName), "ANN");
	EXPECT_TRUE(Menu->PassBox->GetText().IsEmpty()) << "the password is not kept once signed in";
	EXPECT_TRUE(Menu->FirstPlayButton->HasKeyboardFocus());
	EXPECT_TRUE(Menu->FriendsPanel->IsVisible());

	Online->SignOut();
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut; }));
	EXPECT_EQ(Page(), 1);
	EXPECT_EQ(Utf8(Menu->NameBox->GetText().ToString()), "  ann ") << "the name stays as typed";
	EXPECT_TRUE(Menu->NameBox->HasKeyboardFocus());
	EXPECT_FALSE(Menu->FriendsPanel->IsVisible());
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
		Menu->SetCreateMode(Case.bCreate);
		Type(Menu->NameBox, Case.Name);
		Type(Menu->PassBox, Case.Password);
		Type(Menu->ConfirmBox, Case.Confirmation);
		Menu->PassBox->SetKeyboardFocus();
		Press(EKeys::Enter);
		EXPECT_EQ(TextOf(Menu->LoginError), Case.Message) << Utf8(Case.Name);
		EXPECT_EQ(Online->AccountState, EQIRNAccountState::SignedOut);
	}
	Game->Tick(5);
	EXPECT_EQ(SignInRequests(), 0);

	// Create mode shows the confirmation and names the page and button after it; sign-in mode hides it.
	Menu->SetCreateMode(true);
	EXPECT_EQ(TextOf(Menu->LoginTitle), "CREATE ACCOUNT");
	EXPECT_EQ(TextOf(Menu->LoginButtonLabel), "CREATE ACCOUNT");
	EXPECT_EQ(TextOf(Menu->ToggleLabel), "HAVE AN ACCOUNT?  SIGN IN");
	EXPECT_TRUE(Menu->ConfirmRow->IsVisible());
	EXPECT_TRUE(Menu->LoginError->GetText().IsEmpty());
	Menu->SetCreateMode(false);
	EXPECT_FALSE(Menu->ConfirmRow->IsVisible());

	Type(Menu->NameBox, TEXT("ann"));
	Type(Menu->PassBox, TEXT("wrong password"));
	Menu->NameBox->SetKeyboardFocus();
	Press(EKeys::Enter);
	ASSERT_TRUE(Game->TickUntil([this]() { return Online->AccountState == EQIRNAccountState::SignedOut && !Menu->LoginError->GetText().IsEmpty(); }));
	EXPECT_EQ(SignInRequests(), 1);
	EXPECT_EQ(Page(), 1);
	EXPECT_NE(TextOf(Menu->LoginError), "");
	EXPECT_TRUE(Menu->PassBox->HasKeyboardFocus()) << "the password box, to try again";
}
