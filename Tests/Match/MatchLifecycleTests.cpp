#include "MatchFixture.h"

#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "QIRNAudio.h"
#include "UObject/ScriptClass.h"

namespace
{
	size_t CountRequests(const StandInSite& Site, const std::string& Method, const std::string& Path)
	{
		size_t Count = 0;
		for (const SiteRequest& Each : Site.Requests())
		{
			Count += Each.Method == Method && Each.Path() == Path ? 1 : 0;
		}
		return Count;
	}

	bool HasActorOfClass(UWorld* World, const UClass* Class)
	{
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			if (It->GetClass() == Class && !It->IsActorBeingDestroyed())
			{
				return true;
			}
		}
		return false;
	}

	using MatchLifecycleTest = MatchTest;
}

// The set-up's map picks the level; the code goes into the travel options as it was given.
TEST_F(MatchLifecycleTest, TravelsToTheLevelOfItsMapWithTheMatchModeAndCode)
{
	struct FCase
	{
		const TCHAR* Map;
		const TCHAR* Code;
		const TCHAR* Level;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT("zz_9-Q"), TEXT("L_QIRN_FPS")},
		{TEXT("TERMINAL"), TEXT("ABC123"), TEXT("L_QIRN_Terminal")},
		{TEXT("galleries"), TEXT("XYZ789"), TEXT("L_QIRN_FPS")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Map));
		FQIRNMatchSetup Setup = HostedSetup(Case.Code);
		Setup.Map = Case.Map;
		Match->StartMatch(Setup);
		EXPECT_TRUE(Match->bPending);
		ASSERT_TRUE(RunUntil([&] { return MapName() == Case.Level; }));
		EXPECT_EQ(FString(Game->World()->URL.GetOption(TEXT("game="), TEXT(""))), TEXT("/Script/QIRN_Dornvale.QIRNMatchMode"));
		EXPECT_EQ(FString(Game->World()->URL.GetOption(TEXT("qirnmatch="), TEXT(""))), Case.Code);
	}
	EXPECT_EQ(UQIRNMatch::GetLevelPath(TEXT("Terminal")), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_Terminal"));
	EXPECT_EQ(UQIRNMatch::GetLevelPath(TEXT("terminal2")), TEXT("/Game/QIRN/FPS/Maps/L_QIRN_FPS"));
}

// From the set-up to the room and back: travel, world ready, socket, welcome, snapshots, then
// leaving closes with 1000 "left", stops hosting and returns to the menu.
TEST_F(MatchLifecycleTest, FromStartThroughTheRoomBackToTheMenu)
{
	UQIRNAudio* Audio = UQIRNAudio::Get(Game->World());
	ASSERT_NE(Audio, nullptr);
	ASSERT_TRUE(EnterAndWelcome());
	UWorld* MatchWorld = Game->World();
	EXPECT_EQ(UQIRNMatch::GetActive(MatchWorld), Match);
	EXPECT_TRUE(Audio->bCrossplayMatch);
	EXPECT_EQ(Match->MyId, 1);
	EXPECT_EQ(Match->RoomCode, TEXT("ABC123"));
	EXPECT_EQ(Match->TimeLeft, 600.0f);
	EXPECT_TRUE(Match->bIsHost);
	APlayerController* Controller = MatchWorld->GetFirstPlayerController();
	ASSERT_NE(Controller, nullptr);
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameOnly"));
	EXPECT_FALSE(Controller->ShouldShowMouseCursor());

	ASSERT_EQ(Room->Upgrades().size(), 1u);
	const SiteRequest Upgrade = Room->Upgrades()[0];
	EXPECT_EQ(Upgrade.Path(), "/api/room/ABC123/ws");
	EXPECT_EQ(Upgrade.Query(), "platform=app&v=3");
	EXPECT_EQ(Upgrade.Header("Authorization"), "Bearer " + Token);
	EXPECT_EQ(Upgrade.Header("Sec-WebSocket-Protocol"), std::nullopt);

	// The room's snapshots keep the match connected.
	const size_t Before = Room->SnapshotsSent();
	RunFor(0.5);
	EXPECT_GT(Room->SnapshotsSent(), Before);
	EXPECT_TRUE(Match->bConnected);
	EXPECT_GE(CountOf("ping"), 1u);

	Match->LeaveMatch(FString());
	ASSERT_TRUE(RunUntil([&] { return !Site.SocketEnds().empty(); }));
	const SiteSocketEnd End = Site.SocketEnds()[0];
	EXPECT_EQ(End.Code, 1000);
	EXPECT_EQ(End.Reason, "left");
	EXPECT_TRUE(End.bByClient);
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu") && CountRequests(Site, "POST", "/api/host/stop") == 1; }));
	for (const SiteRequest& Each : Site.Requests())
	{
		if (Each.Path() == "/api/host/stop")
		{
			EXPECT_EQ(Each.Header("Authorization"), "Bearer " + Token);
		}
	}
	EXPECT_FALSE(Audio->bCrossplayMatch);
	EXPECT_EQ(Online->GetNotice(), TEXT(""));
	EXPECT_EQ(UQIRNMatch::GetActive(Game->World()), nullptr);
	EXPECT_FALSE(Match->bConnected);
}

// Hosting ends when a private or hosted room is left, not when a joined public one is; a message
// stays on the notice line for 8 seconds.
TEST_F(MatchLifecycleTest, LeavingStopsHostingOnlyForOwnRoomsAndShowsItsMessage)
{
	struct FCase
	{
		bool bPrivate;
		bool bHost;
		size_t Stops;
	};
	const FCase Cases[] = {{true, false, 1}, {false, true, 1}, {false, false, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << "private " << Case.bPrivate << " host " << Case.bHost);
		FQIRNMatchSetup Setup = HostedSetup();
		Setup.bPrivate = Case.bPrivate;
		Setup.bHost = Case.bHost;
		ASSERT_TRUE(EnterAndWelcome(Setup));
		if (!Case.bHost)
		{
			// The room names another host than this player.
			Room->SendLater(R"({"t":"host","id":2})", StandInRoom::FDuration(0));
			ASSERT_TRUE(RunUntil([this] { return !Match->bIsHost; }));
		}
		const size_t Before = CountRequests(Site, "POST", "/api/host/stop");
		Match->LeaveMatch(TEXT("See you next shift."));
		ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
		RunFor(0.2);
		EXPECT_EQ(CountRequests(Site, "POST", "/api/host/stop") - Before, Case.Stops);
		EXPECT_EQ(Online->GetNotice(), TEXT("See you next shift."));
		Clock.Advance(7.9);
		Game->Tick();
		EXPECT_EQ(Online->GetNotice(), TEXT("See you next shift."));
		Clock.Advance(0.2);
		Game->Tick();
		EXPECT_EQ(Online->GetNotice(), TEXT(""));
	}
}

// A match level opened some other way is no match: nothing is bound and no socket opens.
TEST_F(MatchLifecycleTest, WorldReadyWithoutASetupChangesNothing)
{
	ASSERT_TRUE(Game->OpenMap(TEXT("L_QIRN_FPS")));
	Match->OnWorldReady(Game->World());
	RunFor(0.3);
	EXPECT_EQ(UQIRNMatch::GetActive(Game->World()), nullptr);
	EXPECT_FALSE(UQIRNAudio::Get(Game->World())->bCrossplayMatch);
	EXPECT_EQ(Site.WaitForSockets(1, StandInSite::FDuration(200)), false);
}

// World ready takes the set-up's streaks only when there are three of them, and starts the match
// state afresh, timers of an earlier match included.
TEST_F(MatchLifecycleTest, WorldReadyResetsTheMatchFromItsSetup)
{
	struct FCase
	{
		TArray<FString> Streaks;
		TArray<FString> Expected;
	};
	const FCase Cases[] = {
		{{TEXT("sweep"), TEXT("drone")}, {TEXT("sweep"), TEXT("drone"), TEXT("nightstrike")}},
		{{TEXT("drone"), TEXT("lights"), TEXT("strike")}, {TEXT("drone"), TEXT("lights"), TEXT("strike")}},
	};
	for (const FCase& Case : Cases)
	{
		FQIRNMatchSetup Setup = HostedSetup();
		Setup.Streaks = Case.Streaks;
		Setup.Mode = TEXT("coop");
		Match->StunTimer = 2.5f;
		Match->RespawnTimer = 4.0f;
		Match->MyKills = 7;
		Match->bOver = true;
		ASSERT_TRUE(Enter(Setup));
		EXPECT_EQ(Match->Streaks, Case.Expected);
		EXPECT_EQ(Match->StunTimer, 0.0f);
		EXPECT_EQ(Match->RespawnTimer, 0.0f);
		EXPECT_EQ(Match->MyKills, 0);
		EXPECT_FALSE(Match->bOver);
		EXPECT_EQ(Match->Mode, TEXT("coop"));
		EXPECT_EQ(Match->TimeLeft, 0.0f);
		EXPECT_EQ(Match->MyId, -1);
		Match->LeaveMatch(FString());
		ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_Menu"); }));
	}
}

// The template's intruders, their spawners, pickups and weapons go when the match world is ready,
// found by their class or a super class; other actors stay.
TEST_F(MatchLifecycleTest, WorldReadyRemovesTheTemplatesActors)
{
	const auto Make = [](const TCHAR* Name, UClass* Super)
	{
		return FScriptClassBuilder(*(FString(TEXT("/Game/Tests/")) + Name), Name, Super).Build();
	};
	static UClass* const Npc = Make(TEXT("BP_ShooterNPC_C"), AActor::StaticClass());
	static UClass* const Spawner = Make(TEXT("BP_ShooterNPCSpawner_C"), AActor::StaticClass());
	static UClass* const Pickup = Make(TEXT("BP_ShooterPickup_C"), AActor::StaticClass());
	static UClass* const WeaponBase = Make(TEXT("BP_ShooterWeaponBase_C"), AActor::StaticClass());
	static UClass* const Rifle = Make(TEXT("BP_TestRifle_C"), WeaponBase);
	static UClass* const Bystander = Make(TEXT("BP_ShooterNPCFriend_C"), AActor::StaticClass());

	ASSERT_TRUE(Enter(HostedSetup()));
	// The match world's own actors went when its play started; these come after, so the removal the
	// world-ready makes runs again over them.
	UWorld* World = Game->World();
	for (UClass* Class : {Npc, Spawner, Pickup, Rifle, Bystander})
	{
		ASSERT_NE(World->SpawnActor<AActor>(Class, FVector::ZeroVector, FRotator::ZeroRotator), nullptr);
	}
	Match->RemoveTemplateActors();
	for (UClass* Class : {Npc, Spawner, Pickup, Rifle})
	{
		EXPECT_FALSE(HasActorOfClass(World, Class)) << TCHAR_TO_UTF8(*Class->GetName());
	}
	EXPECT_TRUE(HasActorOfClass(World, Bystander));
}

// A room code that could change the travel options or the room's address never travels.
TEST_F(MatchLifecycleTest, ACodeThatIsNoRoomCodeNeitherTravelsNorConnects)
{
	const TCHAR* const Codes[] = {TEXT("AB?listen"), TEXT("../api/me"), TEXT("AB/CD"), TEXT("AB#1"), TEXT("AB CD"), TEXT(""),
		TEXT("A1234567890123456789012345678901234567890123456789012345678901234")};
	for (const TCHAR* Code : Codes)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Code));
		Match->StartMatch(HostedSetup(Code));
		RunFor(0.1);
		EXPECT_EQ(MapName(), TEXT("L_QIRN_Menu"));
		EXPECT_FALSE(Match->bPending);
		EXPECT_EQ(Online->GetNotice(), TEXT("Couldn't start that match."));
	}
	EXPECT_EQ(Site.WaitForSockets(1, StandInSite::FDuration(100)), false);
}

// Any other way out of the match world leaves the room quietly and gives the sound back.
TEST_F(MatchLifecycleTest, AnotherTravelOutOfTheMatchLeavesTheRoom)
{
	ASSERT_TRUE(EnterAndWelcome());
	UGameplayStatics::OpenLevel(Game->World(), FName(TEXT("L_QIRN_Menu")));
	ASSERT_TRUE(RunUntil([&] { return !Site.SocketEnds().empty(); }));
	const SiteSocketEnd End = Site.SocketEnds()[0];
	EXPECT_EQ(End.Code, 1000);
	EXPECT_EQ(End.Reason, "left");
	EXPECT_FALSE(UQIRNAudio::Get(Game->World())->bCrossplayMatch);
	EXPECT_EQ(Online->GetNotice(), TEXT(""));
	EXPECT_TRUE(Match->Inbox.IsEmpty());
}

// Hosting a public room from the account service starts the match with its code, and hosting
// state holds that code; a private room leaves it empty.
TEST_F(MatchLifecycleTest, HostingACloudRoomStartsTheMatchWithTheServicesCode)
{
	Online->HostCloudMatch(TEXT(""), TEXT(""), false);
	EXPECT_EQ(Online->GetNotice(), TEXT("Starting an offline match..."));
	ASSERT_TRUE(RunUntil([&] { return MapName() == TEXT("L_QIRN_FPS") || MapName() == TEXT("L_QIRN_Terminal"); }));
	EXPECT_FALSE(Online->HostJoinCode.IsEmpty());
	EXPECT_EQ(Match->PendingSetup.Code, Online->HostJoinCode);
	EXPECT_EQ(Match->PendingSetup.Mode, TEXT("tdm"));
	EXPECT_EQ(Match->PendingSetup.PlayerName, TEXT("ann"));
	EXPECT_TRUE(Match->PendingSetup.bHost);
	EXPECT_EQ(Match->PendingSetup.Streaks, (TArray<FString>{TEXT("sweep"), TEXT("drone"), TEXT("nightstrike")}));
	const std::vector<SiteRequest> Requests = Site.Requests();
	const auto Host = std::find_if(Requests.begin(), Requests.end(), [](const SiteRequest& Each) { return Each.Path() == "/api/host"; });
	ASSERT_NE(Host, Requests.end());
	EXPECT_EQ(Host->Body, R"({"mode":"tdm","cloud":true,"private":false,"fresh":true})");

	Online->StartCloudMatch(TEXT("PRIV01"), TEXT("dm"), TEXT(""), TEXT("ann"), true, true);
	EXPECT_EQ(Online->HostJoinCode, TEXT(""));
}

// The game's end closes the room's socket with 1000 "left".
TEST_F(MatchLifecycleTest, TheGamesEndLeavesTheRoom)
{
	ASSERT_TRUE(EnterAndWelcome());
	Game.Reset();
	ASSERT_TRUE(Site.WaitForSocketEnds(1));
	const SiteSocketEnd End = Site.SocketEnds()[0];
	EXPECT_EQ(End.Code, 1000);
	EXPECT_EQ(End.Reason, "left");
	EXPECT_TRUE(End.bByClient);
}
