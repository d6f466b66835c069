// The net library: player names, the travel helpers and what they save, local addresses, the net
// mode and the level's options on each machine, and restarting a match.

#include "NetSession.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Engine/Engine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "QIRNNetLibrary.h"
#include "QIRNOnline.h"
#include "SocketSubsystem.h"

#include <gtest/gtest.h>

namespace
{
// The match map's bare package path. The hosted restart test compares it with the address a client
// is told, which carries none of the options that the server's own travel address has.
const TCHAR* MatchMap = TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS");

// Reads the address waiting in the engine's context for the world. The result is empty both when
// nothing waits and when the world has no context.
FString TravelOf(UWorld* World)
{
	const FWorldContext* Context = GEngine->GetWorldContextFromWorld(World);
	return Context ? Context->TravelURL : FString();
}

// One game instance on a simple map, with no clients. These tests never tick a frame, so a
// requested travel stays in TravelURL to be read and the world remains the one that was opened.
class NetLibraryTravel : public ::testing::Test
{
protected:
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
};
}

TEST(NetLibrary, PlayerNamesAreCleanedForTravelAddresses)
{
	// Outer spaces are trimmed, inner ones become underscores, and at most 20 characters stay: the
	// 25 letters a to y end at t. Letters of any script are kept, while signs such as the
	// multiplication and euro signs go. Dropping ? and = matters most, since they would let a name
	// add options to the address.
	const struct
	{
		const TCHAR* Name;
		const TCHAR* Clean;
	} Cases[] = {
		{TEXT("  Night Guard!!  "), TEXT("Night_Guard")},
		{TEXT("abcdefghijklmnopqrstuvwxy"), TEXT("abcdefghijklmnopqrst")},
		{TEXT("a-b_c"), TEXT("a-b_c")},
		{TEXT("Bob?listen?game=X"), TEXT("BoblistengameX")},
		{TEXT("Tab\tName"), TEXT("TabName")},
		{TEXT("\u00C5ngstr\u00F6m"), TEXT("\u00C5ngstr\u00F6m")},
		{TEXT(" J\u00FCrgen \u00D6lz "), TEXT("J\u00FCrgen_\u00D6lz")},
		{TEXT("\u540D\u524D\u00D72\u20AC"), TEXT("\u540D\u524D2")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(UQIRNNetLibrary::SanitizePlayerName(Case.Name), Case.Clean) << TCHAR_TO_UTF8(Case.Name);
	}
	// A name with nothing usable left is replaced by Guard and three digits, 5 + 3 = 8 characters.
	for (const TCHAR* Empty : {TEXT("!!!"), TEXT(""), TEXT("   ")})
	{
		const FString Name = UQIRNNetLibrary::SanitizePlayerName(Empty);
		// Asserted, not just expected, because the loop below reads characters 5 to 7.
		ASSERT_EQ(Name.Len(), 8) << TCHAR_TO_UTF8(*Name);
		EXPECT_TRUE(Name.StartsWith(TEXT("Guard"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Name);
		for (int32 Index = 5; Index < 8; ++Index)
		{
			EXPECT_TRUE(FChar::IsDigit(Name[Index])) << TCHAR_TO_UTF8(*Name);
		}
	}
}

TEST_F(NetLibraryTravel, TravelHelpersOpenTheirMapsWithOptionsAndSaveWhatTheyUsed)
{
	UWorld* World = Harness.World();
	// The mode is lowercased, and one that is not known, such as ctf, becomes coop. Only hosting
	// adds listen. A join address is trimmed first, then refused if it is blank or still holds an
	// option or a space; a refused join neither travels nor saves the name.
	const struct
	{
		TFunction<void()> Call;
		const TCHAR* Travel;
		const TCHAR* SavedName;
		const TCHAR* SavedAddress;
	} Cases[] = {
		{[World] { UQIRNNetLibrary::HostGame(World, TEXT("PvP"), TEXT(" Ann Lee ")); }, TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?listen?mode=pvp?Name=Ann_Lee"),
			TEXT("Ann_Lee"), TEXT("")},
		{[World] { UQIRNNetLibrary::HostGame(World, TEXT("ctf"), TEXT("Ann")); }, TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?listen?mode=coop?Name=Ann"),
			TEXT("Ann"), TEXT("")},
		{[World] { UQIRNNetLibrary::PlaySolo(World, TEXT("Solo One")); }, TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?mode=coop?Name=Solo_One"), TEXT("Solo_One"),
			TEXT("")},
		{[World] { UQIRNNetLibrary::JoinGame(World, TEXT("  127.0.0.1:7777 "), TEXT("Bob")); }, TEXT("127.0.0.1:7777?Name=Bob"), TEXT("Bob"),
			TEXT("127.0.0.1:7777")},
		{[World] { UQIRNNetLibrary::JoinGame(World, TEXT("   "), TEXT("Bob")); }, TEXT(""), TEXT(""), TEXT("")},
		{[World] { UQIRNNetLibrary::JoinGame(World, TEXT("10.0.0.1?game=/Script/Other.Mode"), TEXT("Bob")); }, TEXT(""), TEXT(""), TEXT("")},
		{[World] { UQIRNNetLibrary::JoinGame(World, TEXT("10.0.0.1 -log"), TEXT("Bob")); }, TEXT(""), TEXT(""), TEXT("")},
		{[World] { UQIRNNetLibrary::LeaveToMenu(World); }, TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Menu"), TEXT(""), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		// The travel address and the saved values outlive a call, so all three are emptied before
		// each case. An empty expectation then proves that the call wrote nothing.
		GEngine->GetWorldContextFromWorld(World)->TravelURL.Empty();
		UQIRNNetLibrary::SetSavedPlayerName(FString());
		UQIRNNetLibrary::SetSavedJoinAddress(FString());
		Case.Call();
		EXPECT_EQ(TravelOf(World), Case.Travel);
		EXPECT_EQ(UQIRNNetLibrary::GetSavedPlayerName(), Case.SavedName) << TCHAR_TO_UTF8(Case.Travel);
		EXPECT_EQ(UQIRNNetLibrary::GetSavedJoinAddress(), Case.SavedAddress) << TCHAR_TO_UTF8(Case.Travel);
	}
	// Without a world nothing travels and nothing is saved.
	GEngine->GetWorldContextFromWorld(World)->TravelURL.Empty();
	// The last case left both saved values empty, so only its menu address had to be cleared for
	// the checks below to mean anything.
	UQIRNNetLibrary::HostGame(nullptr, TEXT("pvp"), TEXT("Ann"));
	UQIRNNetLibrary::PlaySolo(nullptr, TEXT("Ann"));
	UQIRNNetLibrary::JoinGame(nullptr, TEXT("127.0.0.1"), TEXT("Ann"));
	UQIRNNetLibrary::RestartMatch(nullptr);
	UQIRNNetLibrary::LeaveToMenu(nullptr);
	EXPECT_EQ(UQIRNNetLibrary::GetSavedPlayerName(), TEXT(""));
	EXPECT_EQ(UQIRNNetLibrary::GetSavedJoinAddress(), TEXT(""));
	EXPECT_EQ(TravelOf(World), TEXT(""));
}

TEST_F(NetLibraryTravel, SavedValuesAreWrittenUnchangedAndFlushed)
{
	UQIRNNetLibrary::SetSavedPlayerName(TEXT("Night Guard!"));
	UQIRNNetLibrary::SetSavedJoinAddress(TEXT("10.0.0.7:7777"));
	EXPECT_EQ(UQIRNNetLibrary::GetSavedPlayerName(), TEXT("Night Guard!"));
	FString Text;
	// Reading the ini file from disk instead of using the getters shows that the setters flush by
	// themselves.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *GGameUserSettingsIni));
	EXPECT_TRUE(Text.Contains(TEXT("[QIRN]"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("PlayerName=Night Guard!"))) << TCHAR_TO_UTF8(*Text);
	EXPECT_TRUE(Text.Contains(TEXT("JoinAddress=10.0.0.7:7777"))) << TCHAR_TO_UTF8(*Text);
}

TEST_F(NetLibraryTravel, RestartingAGamePlayedAloneOpensTheMatchMapAgainWithTheSavedName)
{
	// The level is opened with a name other than the saved one to show which of them a restart
	// uses. The mode comes from the level's options and the name from the saved value, cleaned to
	// Ann_Lee for the address only.
	ASSERT_TRUE(Harness.OpenMap(TEXT("L_Test?mode=pvp?Name=Whoever")));
	UQIRNNetLibrary::SetSavedPlayerName(TEXT("Ann Lee"));
	UQIRNNetLibrary::RestartMatch(Harness.World());
	EXPECT_EQ(TravelOf(Harness.World()), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?mode=pvp?Name=Ann_Lee"));
	EXPECT_EQ(UQIRNNetLibrary::GetSavedPlayerName(), TEXT("Ann Lee")) << "not saved again";
	// The restart has only been requested, so the world still has the options it was opened with.
	EXPECT_EQ(UQIRNNetLibrary::GetLevelOption(Harness.World(), TEXT("mode"), TEXT("coop")), TEXT("pvp"));
	EXPECT_EQ(UQIRNNetLibrary::GetLevelOption(Harness.World(), TEXT("missing"), TEXT("fallback")), TEXT("fallback"));
	EXPECT_EQ(UQIRNNetLibrary::GetLevelOption(nullptr, TEXT("mode"), TEXT("coop")), TEXT("coop"));
}

TEST(NetLibrary, LocalAddressesListTheOverlayBlockThenTheHost)
{
	const struct
	{
		TArray<FString> Adapters;
		const TCHAR* Host;
		const TCHAR* Listed;
	} Cases[] = {
		{{TEXT("192.168.1.5"), TEXT("100.101.2.3"), TEXT("100.64.0.1"), TEXT("100.101.2.3"), TEXT("100.112.0.1"), TEXT("100.96.0.9")}, TEXT("192.168.1.5"),
			TEXT("100.101.2.3   or   100.96.0.9   or   192.168.1.5")},
		{{TEXT("100.111.255.1")}, TEXT("100.111.255.1"), TEXT("100.111.255.1")},
		{{TEXT("10.0.0.2")}, TEXT(""), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		FScopedLocalAdapters Adapters(Case.Adapters, Case.Host);
		EXPECT_EQ(UQIRNNetLibrary::GetLocalIPs(), Case.Listed) << TCHAR_TO_UTF8(Case.Listed);
	}
	FScopedLocalAdapters Adapters({TEXT("100.100.0.4")}, TEXT("192.168.0.2"));
	EXPECT_EQ(UQIRNNetLibrary::GetJoinInfo(nullptr), TEXT("HOSTING ON YOUR NETWORK   -   JOIN AT  100.100.0.4   or   192.168.0.2"));
}

namespace
{
// A listen server in pvp with one client. Ann's join address holds only her name, so the mode
// option exists on the server alone.
class NetLibrarySession : public NetSession
{
protected:
	void SetUp() override
	{
		Host(TEXT("?mode=pvp"));
		Ann = Join(TEXT("Ann"));
	}
	UGameInstance* Ann = nullptr;
};
}

TEST_F(NetLibrarySession, EachMachineKnowsItsNetModeAndOptions)
{
	// Any object in a world can stand for its machine, here a player state on Ann's. Null counts
	// as a standalone game, which is its own host.
	const struct
	{
		UObject* Context;
		const TCHAR* Name;
		bool bHost;
		int32 Mode;
	} Cases[] = {
		{Server(), TEXT("ListenServer"), true, 2},
		{Ann->GetWorld(), TEXT("Client"), false, 3},
		{PlayerNamed(Ann->GetWorld(), TEXT("Host")), TEXT("Client"), false, 3},
		{nullptr, TEXT("Standalone"), true, 0},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(UQIRNNetLibrary::GetNetModeName(Case.Context), Case.Name);
		EXPECT_EQ(UQIRNNetLibrary::IsHost(Case.Context), Case.bHost) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(UQIRNNetLibrary::GetEffectiveNetMode(Case.Context), Case.Mode) << TCHAR_TO_UTF8(Case.Name);
	}
	EXPECT_EQ(UQIRNNetLibrary::GetLevelOption(Server(), TEXT("mode"), TEXT("coop")), TEXT("pvp")) << "the game mode's options";
	EXPECT_EQ(UQIRNNetLibrary::GetLevelOption(Ann->GetWorld(), TEXT("mode"), TEXT("coop")), TEXT("coop")) << "a client has no game mode's options";
}

TEST_F(NetLibrarySession, RestartingAHostedMatchTravelsTheClientsWithIt)
{
	UQIRNNetLibrary::RestartMatch(Ann->GetWorld());
	EXPECT_EQ(TravelOf(Ann->GetWorld()), TEXT("")) << "a client restarts nothing";
	UQIRNNetLibrary::RestartMatch(Server());
	// Of the options the server was opened with, mode and Port return, while game and the host's
	// name do not.
	EXPECT_EQ(TravelOf(Server()), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS?listen?mode=pvp?Port=7777"));
	EXPECT_EQ(Cast<UInProcessNetDriver>(Ann->GetWorld()->GetNetDriver())->GetServerTravelURL(), TEXT("")) << "told on the next frame";
	// Emptied so that the next frame informs the clients without the server opening the match map
	// itself; this harness was given only L_Net and L_Menu.
	GEngine->GetWorldContextFromWorld(Server())->TravelURL.Empty();
	Harness.Tick(1);
	EXPECT_EQ(Ann->GetWorld()->GetNetDriver()->GetServerTravelURL(), MatchMap);
}

TEST_F(NetLibraryTravel, SigningInSavesThePlayerNameAndSigningOutLeavesTheMatch)
{
	UQIRNOnline* Online = UQIRNOnline::Get(Harness.World());
	ASSERT_NE(Online, nullptr);
	Online->SetSignedIn(TEXT("Night Guard"), TEXT("token"), false);
	// The space stays here, whereas HostGame saves the cleaned form.
	EXPECT_EQ(UQIRNNetLibrary::GetSavedPlayerName(), TEXT("Night Guard")) << "saved as the service names the account";
	Online->SignOut();
	EXPECT_EQ(TravelOf(Harness.World()), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Menu"));
}
