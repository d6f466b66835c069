#pragma once

// The game on the menu map against the stand-in site, with a scripted page in place of the
// browser. Settings() is written to the player's settings file before start-up; CommandLine()
// adds options.
#include "CredentialStore.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "QIRNWebUi.h"
#include "ScopedTempDir.h"
#include "ScriptedWebPage.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

class WebUiFixture : public ::testing::Test
{
protected:
	virtual FString CommandLine() const { return FString(); }
	virtual FString Settings() const { return FString(); }

	void SetUp() override
	{
		ASSERT_FALSE(Temp.Get().IsEmpty());
		FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
		ASSERT_NE(Site.Start(), 0);
		SiteUrl = FromUtf8(Site.Url());
		IFileManager::Get().MakeDirectory(*(Temp / TEXT("Saved/Config")), true);
		FFileHelper::SaveStringToFile(TEXT("[QIRN]\n") + Settings(), *(Temp / TEXT("Saved/Config/GameUserSettings.ini")));
		FWorldHarness::FOptions Options;
		Options.CommandLine = TEXT("-QIRNSite=") + SiteUrl + TEXT(" ") + CommandLine();
		Options.SavedDir = Temp / TEXT("Saved");
		Options.BeforeInit = [this]() { Pages = FScriptedWebPages::Install(); };
		Game = MakeUnique<FWorldHarness>(Options);
		ASSERT_TRUE(Game->IsOpen());
		WebUi = UQIRNWebUi::Get(Game->World());
		ASSERT_NE(WebUi, nullptr);
		// The online services' first tick shows the menu.
		Game->Tick(1);
		Page = Pages->Pages.Num() > 0 ? Pages->Pages[0] : nullptr;
	}

	void TearDown() override
	{
		Game.Reset();
		Site.Stop();
		FCredentialStore::SetTestFolder(FString());
	}

	void Ready() { ASSERT_TRUE(Page->Call(TEXT(R"({"a":"ready"})"))); }

	// The text of the player's settings file.
	FString SettingsFile() const
	{
		FString Text;
		FFileHelper::LoadFileToString(Text, *(Temp / TEXT("Saved/Config/GameUserSettings.ini")));
		return Text;
	}

	FScopedTempDir Temp;
	StandInSite Site;
	FString SiteUrl;
	TSharedPtr<FScriptedWebPages> Pages;
	TUniquePtr<FWorldHarness> Game;
	UQIRNWebUi* WebUi = nullptr;
	TSharedPtr<FScriptedWebPage> Page;
};
