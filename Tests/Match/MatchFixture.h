#pragma once

// The game with the project's content against a stand-in site with a room behind it, on the test
// clock, signed in as "ann".
#include "Audio/AudioLog.h"
#include "CredentialStore.h"
#include "Engine/World.h"
#include "HAL/PlatformProcess.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNOnline.h"
#include "ScopedTempDir.h"
#include "StandInRoom.h"
#include "StandInSite.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MatchTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Temp.Get().IsEmpty());
		FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
		Site.AddAccount("ann", "night shift");
		ASSERT_NE(Site.Start(), 0);
		Room = std::make_unique<StandInRoom>(Site);
		FWorldHarness::FOptions Options;
		Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Site.Url());
		Options.SavedDir = Temp / TEXT("Saved");
		Options.BeforeInit = BeforeInit();
		Game = MakeUnique<FWorldHarness>(Options);
		ASSERT_TRUE(Game->IsOpen());
		Online = UQIRNOnline::Get(Game->World());
		Match = UQIRNMatch::Get(Game->World());
		ASSERT_NE(Online, nullptr);
		ASSERT_NE(Match, nullptr);
		Token = Site.IssueToken("ann");
		Online->SetSignedIn(TEXT("ann"), FromUtf8(Token), false);
	}

	void TearDown() override
	{
		Game.Reset();
		Room.reset();
		Site.Stop();
		FCredentialStore::SetTestFolder(FString());
	}

	// What a suite runs between the game's pre-init and init.
	virtual TFunction<void()> BeforeInit() { return nullptr; }

	// A room of these options instead of the default one; before the match enters.
	void UseRoom(StandInRoom::FOptions Options)
	{
		Room.reset();
		Room = std::make_unique<StandInRoom>(Site, std::move(Options));
	}

	// Sends the texts through the room and runs frames of no time until the match has handled
	// them all: a last "state" message of a phase named for the call marks the end.
	bool Deliver(const std::vector<std::string>& Texts)
	{
		const std::string Mark = "mark" + std::to_string(++Marks);
		for (const std::string& Text : Texts)
		{
			Room->SendLater(Text, StandInRoom::FDuration(0));
		}
		Room->SendLater(R"({"t":"state","state":")" + Mark + R"("})", StandInRoom::FDuration(0));
		const FString Expected = FromUtf8(Mark);
		return RunUntil([this, &Expected] { return Match->State == Expected; }, 0.0f);
	}

	UQIRNMatchHud* Hud() const { return Match->Hud.Get(); }

	// How often the sound of that name started since the log was last cleared.
	static int32 Played(const TCHAR* Sound)
	{
		return FAudioLog::GetStarted(FString::Printf(TEXT("/Game/QIRN/FPS/Audio/%s.%s"), Sound, Sound)).Num();
	}

	// Runs frames of DeltaSeconds with short real pauses until Done; false after ten seconds of
	// real time. The test clock stands still.
	bool RunUntil(const std::function<bool()>& Done, float DeltaSeconds = 0.01f)
	{
		return Game->TickUntil(Done, DeltaSeconds);
	}

	// Runs frames for Seconds of real time.
	void RunFor(double Seconds)
	{
		const auto Until = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
		RunUntil([Until] { return std::chrono::steady_clock::now() > Until; });
	}

	FString MapName() const { return Game->World() ? Game->World()->GetMapName() : FString(); }

	// A public room this player hosts.
	static FQIRNMatchSetup HostedSetup(const FString& Code = TEXT("ABC123"))
	{
		FQIRNMatchSetup Setup;
		Setup.Code = Code;
		Setup.Mode = TEXT("tdm");
		Setup.PlayerName = TEXT("ann");
		Setup.bHost = true;
		return Setup;
	}

	// Starts the match and lets it travel until the match mode has reported the match world ready.
	bool Enter(const FQIRNMatchSetup& Setup)
	{
		Match->StartMatch(Setup);
		return RunUntil([this] { return UQIRNMatch::GetActive(Game->World()) == Match; });
	}

	// Enters and waits for the room's welcome.
	bool EnterAndWelcome(const FQIRNMatchSetup& Setup = HostedSetup())
	{
		return Enter(Setup) && RunUntil([this] { return Match->MyId >= 0; });
	}

	// Enters a room that sends no snapshots, so nothing of the room changes the match between a
	// test's frames, and waits for the room's spawn.
	bool EnterQuietRoomAlive()
	{
		StandInRoom::FOptions Options;
		Options.bSnapshots = false;
		UseRoom(Options);
		return EnterAndWelcome() && RunUntil([this] { return Match->bAlive; });
	}

	size_t CountOf(const std::string& Type) const
	{
		const std::vector<std::string> Types = Room->ClientTypes();
		return static_cast<size_t>(std::count(Types.begin(), Types.end(), Type));
	}

	// Declared first: the clock outlives the game that reads it.
	FTestClock Clock{1000.0};
	FScopedTempDir Temp;
	StandInSite Site;
	std::unique_ptr<StandInRoom> Room;
	TUniquePtr<FWorldHarness> Game;
	UQIRNOnline* Online = nullptr;
	UQIRNMatch* Match = nullptr;
	std::string Token;
	int Marks = 0;
};
