// Opening maps: travel at the end of the frame, the game mode from "game=", options, the map
// delegates, fallbacks and damaged map files.

#include "EngineTestLog.h"
#include "TestGameMode.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Engine/LevelStreaming.h"
#include "Engine/LevelStreamingDynamic.h"
#include "EngineUtils.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerStart.h"
#include "Kismet/GameplayStatics.h"
#include "TestActor.h"

#include <gtest/gtest.h>

namespace
{
// Drives map travel through a harness world: a test asks for a map, ticks the harness where the
// request is deferred, then fetches the world and its game mode afresh, because a travel replaces
// them. Most tests go through OpenLevel; LoadMap is called directly where the return value and
// error text matter. Maps come from the fixture or are written by the test with WriteMap before
// they are asked for. The last two tests need no world and check only how options and travel
// addresses are parsed.
const TCHAR* FpsMap = TEXT(R"({
	"gameMode": "/Script/Engine.GameModeBase",
	"playerStarts": [{"location": [100, 200, 100], "rotation": [0, 45, 0]}],
	"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [3000, 3000, 20]}],
	"actors": [{"class": "/Script/EngineTests.TestActor", "name": "Statue", "location": [300, 0, 50], "tags": ["Exhibit"],
	            "properties": {"Score": 7, "Label": "Bust", "Tags": ["Exhibit", "Marble"]}}]
})");

class Travel : public ::testing::Test
{
protected:
	// The log outlives a single test, so an entry left by an earlier one could satisfy an IndexOf
	// check here.
	void SetUp() override { EngineTestLog::Reset(); }

	// Each test gets its own harness and starts in L_Test, which is also where a travel to an
	// unknown map ends up.
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}, {TEXT("L_QIRN_FPS"), FpsMap}}};
};
}

TEST_F(Travel, OpenLevelTravelsAtTheEndOfTheFrameWithTheGameModeOfTheGameOption)
{
	ASSERT_TRUE(Harness.IsOpen());
	UWorld* Menu = Harness.World();
	// Menu must not be dereferenced after the travel. The weak pointer can still be asked whether
	// the old world is gone.
	const TWeakObjectPtr<UWorld> MenuWeak(Menu);
	TArray<FString> Loaded;
	// Both lambdas hold a reference to the local array, so their handles are removed right after
	// the tick, before an ASSERT can leave the test early and let them dangle.
	const FDelegateHandle Pre = FCoreUObjectDelegates::PreLoadMap.AddLambda([&](const FString& Name) { Loaded.Add(TEXT("Pre:") + Name); });
	const FDelegateHandle Post =
		FCoreUObjectDelegates::PostLoadMapWithWorld.AddLambda([&](UWorld* World) { Loaded.Add(TEXT("Post:") + World->GetMapName()); });

	UGameplayStatics::OpenLevel(Menu, FName(TEXT("L_QIRN_FPS")), true, TEXT("game=/Script/EngineTests.TestGameMode?qirnmatch=ABC123?Laps=3"));
	EXPECT_EQ(Harness.World(), Menu) << "travel waits for the end of the frame";
	Harness.Tick();
	FCoreUObjectDelegates::PreLoadMap.Remove(Pre);
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(Post);

	UWorld* World = Harness.World();
	ASSERT_NE(World, nullptr);
	EXPECT_FALSE(MenuWeak.IsValid()) << "the old world is torn down";
	EXPECT_EQ(World->GetMapName(), TEXT("L_QIRN_FPS"));
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World), TEXT("L_QIRN_FPS"));
	// Comparing the whole array checks the order and also that each delegate fired exactly once.
	EXPECT_EQ(Loaded, (TArray<FString>{TEXT("Pre:L_QIRN_FPS"), TEXT("Post:L_QIRN_FPS")}));
	ATestGameMode* GameMode = World->GetAuthGameMode<ATestGameMode>();
	ASSERT_NE(GameMode, nullptr) << "game= overrides the map's own game mode";
	EXPECT_TRUE(UGameplayStatics::HasOption(GameMode->OptionsString, TEXT("qirnmatch")));
	EXPECT_EQ(UGameplayStatics::ParseOption(GameMode->OptionsString, TEXT("qirnmatch")), TEXT("ABC123"));
	// The default of 1 differs from the 3 in the address, so an option lost on the way would show.
	EXPECT_EQ(UGameplayStatics::GetIntOption(GameMode->OptionsString, TEXT("Laps"), 1), 3);
	EXPECT_TRUE(World->URL.HasOption(TEXT("qirnmatch")));
}

TEST_F(Travel, TheMapNamesItsGameModeAndUnknownGameOptionsFallBackToIt)
{
	// The class path names nothing, so the mode comes from "gameMode" in FpsMap. The exact class
	// is compared, so a subclass would not pass.
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")), true, TEXT("game=/Script/Nowhere.NoSuchMode"));
	Harness.Tick();
	const AGameModeBase* GameMode = Harness.World()->GetAuthGameMode();
	ASSERT_NE(GameMode, nullptr);
	EXPECT_EQ(GameMode->GetClass(), AGameModeBase::StaticClass());

	// This path does resolve to a class, the one FpsMap places as the statue, so here the fallback
	// depends on the kind of class and not on a failed lookup.
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")), true, TEXT("game=/Script/EngineTests.TestActor"));
	Harness.Tick();
	EXPECT_EQ(Harness.World()->GetAuthGameMode()->GetClass(), AGameModeBase::StaticClass()) << "an actor class is not a game mode";
}

TEST_F(Travel, PlacedActorsGetTheirTagsAndReflectedPropertyValues)
{
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")));
	Harness.Tick();
	TArray<AActor*> Exhibits;
	// "Marble" stands only in the "Tags" property, while "Exhibit" is also in the actor's "tags"
	// list. Searching for "Marble" therefore proves that the reflected property was applied.
	UGameplayStatics::GetAllActorsWithTag(Harness.World(), FName(TEXT("Marble")), Exhibits);
	ASSERT_EQ(Exhibits.Num(), 1);
	const ATestActor* Statue = Cast<ATestActor>(Exhibits[0]);
	ASSERT_NE(Statue, nullptr);
	EXPECT_EQ(Statue->GetName(), TEXT("Statue"));
	EXPECT_EQ(Statue->Score, 7);
	EXPECT_EQ(Statue->Label, TEXT("Bust"));
	EXPECT_TRUE(Statue->GetActorLocation().Equals(FVector(300, 0, 50)));
	EXPECT_TRUE(Statue->HasActorBegunPlay());
}

TEST_F(Travel, ActorsOfTheOldWorldEndPlayWithLevelTransitionAndSubsystemsStay)
{
	UGameInstance* GameInstance = Harness.GameInstance();
	ATestActor* Old = Harness.World()->SpawnActor<ATestActor>();
	ASSERT_NE(Old, nullptr);
	// Copied before the travel, since the actor may no longer be there to ask afterwards.
	const FString OldName = Old->GetName();
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")));
	Harness.Tick();
	// The log entry carries the reason as a number, hence the cast. The name ties the entry to
	// this actor and not to another one of the old world.
	EXPECT_NE(EngineTestLog::IndexOf(FString::Printf(TEXT("EndPlay:%s:%d"), *OldName, static_cast<int32>(EEndPlayReason::LevelTransition))), INDEX_NONE);
	EXPECT_EQ(Harness.GameInstance(), GameInstance);
	EXPECT_EQ(Harness.World()->GetGameInstance(), GameInstance);
}

TEST_F(Travel, ARelativeTravelKeepsTheOptionsItDoesNotReplace)
{
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")), true, TEXT("mode=pvp?Name=Night"));
	Harness.Tick();
	// Passing false makes the travel relative: Name=Day replaces Name=Night, while mode=pvp, which
	// the new options do not mention, is carried over.
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")), false, TEXT("Name=Day"));
	Harness.Tick();
	const FString Options = Harness.World()->GetAuthGameMode()->OptionsString;
	EXPECT_EQ(UGameplayStatics::ParseOption(Options, TEXT("mode")), TEXT("pvp"));
	EXPECT_EQ(UGameplayStatics::ParseOption(Options, TEXT("Name")), TEXT("Day"));
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")));
	Harness.Tick();
	EXPECT_FALSE(UGameplayStatics::HasOption(Harness.World()->GetAuthGameMode()->OptionsString, TEXT("mode"))) << "an absolute travel starts afresh";
}

TEST_F(Travel, TheListenOptionMakesTheNewWorldAListenServer)
{
	EXPECT_EQ(Harness.World()->GetNetMode(), NM_Standalone);
	struct FCase
	{
		const TCHAR* Options;
		ENetMode Mode;
	};
	// The key is matched whole and without regard to case, so "Listen" counts and "listening=1"
	// does not. The expected modes alternate because each pass travels from the world of the pass
	// before: a net mode carried over from a listen server would fail the next case.
	const FCase Cases[] = {
		{TEXT("listen"), NM_ListenServer},
		{TEXT(""), NM_Standalone},
		{TEXT("mode=pvp?Listen"), NM_ListenServer},
		{TEXT("listening=1"), NM_Standalone},
	};
	for (const FCase& Case : Cases)
	{
		UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")), true, Case.Options);
		Harness.Tick();
		EXPECT_EQ(Harness.World()->GetNetMode(), Case.Mode) << TCHAR_TO_UTF8(Case.Options);
	}
}

TEST_F(Travel, AnUnknownMapFallsBackToTheDefaultMap)
{
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_QIRN_FPS")));
	Harness.Tick();
	// The default map has to be left first, otherwise ending in L_Test would not show that any
	// travel took place.
	ASSERT_EQ(Harness.World()->GetMapName(), TEXT("L_QIRN_FPS"));
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_NoSuchMap")));
	Harness.Tick();
	EXPECT_EQ(Harness.World()->GetMapName(), TEXT("L_Test"));
}

TEST_F(Travel, MapNamesThatAreNotPlainNamesNeverReachTheFileSystem)
{
	// The content is a valid map, so a refusal below cannot be put down to damaged text.
	Harness.WriteMap(TEXT("../Secret"), FpsMap);
	for (const TCHAR* Name : {TEXT("../Secret"), TEXT("L_QIRN_FPS/../../Secret"), TEXT("L Spaced")})
	{
		FWorldContext* Context = GEngine->GetWorldContextFromWorld(Harness.World());
		ASSERT_NE(Context, nullptr);
		FString Error;
		// OpenLevel would hide the refusal, because its fallback is L_Test, the map already open
		// here. LoadMap reports it directly.
		EXPECT_FALSE(GEngine->LoadMap(*Context, FURL(Name), Error)) << TCHAR_TO_UTF8(Name);
	}
	EXPECT_EQ(Harness.World()->GetMapName(), TEXT("L_Test"));
}

TEST_F(Travel, DamagedMapFilesFailToLoadAndLeaveTheWorldAsItWas)
{
	struct FCase
	{
		const char* What;
		const TCHAR* Json;
	};
	// The first three entries fail as documents. The others are well-formed JSON objects holding a
	// value of the wrong type, count, range or name, such as a centre of two numbers or an extent
	// of -1.
	const FCase Cases[] = {
		{"not JSON", TEXT("{ this is not json")},
		{"not an object", TEXT("[1, 2, 3]")},
		{"empty file", TEXT("")},
		{"collision not an array", TEXT(R"({"collision": 5})")},
		{"centre of two numbers", TEXT(R"({"collision": [{"center": [1, 2], "extent": [1, 1, 1]}]})")},
		{"centre with text", TEXT(R"({"collision": [{"center": [1, "a", 3]}]})")},
		{"negative extent", TEXT(R"({"collision": [{"extent": [1, -1, 1]}]})")},
		{"unknown channel", TEXT(R"({"collision": [{"responses": {"Smell": "Block"}}]})")},
		{"unknown response", TEXT(R"({"collision": [{"responses": {"Camera": "Bounce"}}]})")},
		{"unknown actor class", TEXT(R"({"actors": [{"class": "/Script/Nowhere.Thing"}]})")},
		{"abstract actor class", TEXT(R"({"actors": [{"class": "/Script/Engine.Controller"}]})")},
		{"player start not an object", TEXT(R"({"playerStarts": ["here"]})")},
		{"tags not texts", TEXT(R"({"actors": [{"class": "/Script/Engine.Actor", "tags": [1]}]})")},
		{"game mode not text", TEXT(R"({"gameMode": 3})")},
	};
	UWorld* Before = Harness.World();
	// Fetched once for all cases, which works only because a failed load leaves the context and
	// its world in place.
	FWorldContext* Context = GEngine->GetWorldContextFromWorld(Before);
	ASSERT_NE(Context, nullptr);
	for (const FCase& Case : Cases)
	{
		Harness.WriteMap(TEXT("L_Broken"), Case.Json);
		FString Error;
		EXPECT_FALSE(GEngine->LoadMap(*Context, FURL(TEXT("L_Broken")), Error)) << Case.What;
		EXPECT_FALSE(Error.IsEmpty()) << Case.What;
		EXPECT_EQ(Harness.World(), Before) << Case.What;
	}
	// Equal pointers alone would not reveal a world already marked for destruction.
	EXPECT_TRUE(IsValid(Before));
}

TEST_F(Travel, StreamingLevelsAddTheirGeometryAndActorsAndAMissingOneStaysUnloaded)
{
	Harness.WriteMap(TEXT("L_Wing"), TEXT(R"({"collision": [{"name": "WingWall", "center": [0, 800, 100], "extent": [500, 20, 100]}],
		"actors": [{"class": "/Script/EngineTests.TestActor", "name": "WingStatue", "location": [0, 700, 50]}]})"));
	// L_Missing is never written. It still takes a place in the list of streaming levels, in the
	// order given here, so index 0 is L_Wing and index 1 the missing one.
	Harness.WriteMap(TEXT("L_Halls"), TEXT(R"({"streamingLevels": ["L_Wing", "L_Missing"],
		"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [3000, 3000, 20]}]})"));
	UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_Halls")));
	Harness.Tick();
	UWorld* World = Harness.World();
	ASSERT_EQ(World->GetMapName(), TEXT("L_Halls"));
	ASSERT_EQ(World->GetStreamingLevels().Num(), 2);
	EXPECT_TRUE(World->GetStreamingLevels()[0]->IsLevelLoaded());
	EXPECT_FALSE(World->GetStreamingLevels()[1]->IsLevelLoaded());
	FHitResult Hit;
	EXPECT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 150), FVector(0, 2000, 150), ECC_Visibility));
	// The wall is centred at Y 800 with a half extent of 20, so a trace towards +Y meets its near
	// face at 780. The trace height of 150 lies within the wall, which spans Z 0 to 200.
	EXPECT_NEAR(Hit.Location.Y, 780.0, 0.01);
	// Counting all matches, and not stopping at the first, also catches a level whose actors were
	// added twice.
	int32 Statues = 0;
	for (ATestActor* Actor : TActorRange<ATestActor>(World))
	{
		Statues += Actor->GetName() == TEXT("WingStatue") ? 1 : 0;
	}
	EXPECT_EQ(Statues, 1);
}

TEST_F(Travel, LevelInstancesStreamInAtTheEndOfTheFramePlacedByTheirTransform)
{
	Harness.WriteMap(TEXT("L_Room"), TEXT(R"({"collision": [{"name": "RoomWall", "center": [100, 0, 100], "extent": [10, 200, 100]}],
		"actors": [{"class": "/Script/EngineTests.TestActor", "name": "Lamp", "location": [50, 0, 20]}]})"));
	UWorld* World = Harness.World();
	ATestActor* Listener = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	// Starts as the opposite of the expected result, so the call itself has to write it. The
	// missing room below does the same with true.
	bool bSuccess = false;
	ULevelStreamingDynamic* Room =
		ULevelStreamingDynamic::LoadLevelInstance(Listener, TEXT("/Game/QIRN/Maps/L_Room"), FVector(0, -8000, 1000), FRotator(0, 90, 0), bSuccess);
	ASSERT_NE(Room, nullptr);
	EXPECT_TRUE(bSuccess);
	Room->OnLevelLoaded.AddDynamic(Listener, &ATestActor::HandleLevelLoaded);
	EXPECT_FALSE(Room->IsLevelLoaded()) << "loaded at the end of the frame, after the caller has bound its handler";

	Harness.Tick();
	ASSERT_TRUE(Room->IsLevelLoaded());
	EXPECT_TRUE(Room->IsLevelVisible());
	EXPECT_NE(EngineTestLog::IndexOf(TEXT("LevelLoaded:") + Listener->GetName()), INDEX_NONE);
	ULevel* Level = Room->GetLoadedLevel();
	ATestActor* Lamp = nullptr;
	// Searches the room's own level, because the listener in the main world is an ATestActor too.
	for (AActor* Actor : Level->Actors)
	{
		Lamp = Lamp ? Lamp : Cast<ATestActor>(Actor);
	}
	ASSERT_NE(Lamp, nullptr);
	// The lamp's (50, 0, 20) turns into (0, 50, 20), and adding the offset (0, -8000, 1000) gives
	// (0, -7950, 1020).
	EXPECT_TRUE(Lamp->GetActorLocation().Equals(FVector(0, -7950, 1020), 1e-6)) << "yaw 90 turns +X into +Y";
	EXPECT_TRUE(Lamp->HasActorBegunPlay());
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, -8000, 1100), FVector(0, -7000, 1100), ECC_Visibility));
	// The wall's centre (100, 0, 100) lands at (0, -7900, 1100). Its X half extent of 10 now lies
	// along Y, so the near face is at -7910.
	EXPECT_NEAR(Hit.Location.Y, -7910.0, 1e-6) << "the room's wall, turned with it";

	bool bMissing = true;
	EXPECT_EQ(ULevelStreamingDynamic::LoadLevelInstance(Listener, TEXT("L_NoSuchRoom"), FVector::ZeroVector, FRotator::ZeroRotator, bMissing), nullptr);
	EXPECT_FALSE(bMissing);
}

TEST(TravelOptions, OptionsParseAsTheEngineDoes)
{
	struct FCase
	{
		const TCHAR* Options;
		const TCHAR* Key;
		bool bHas;
		const TCHAR* Value;
		int32 Int;
	};
	// A key counts only after a "?", which is why "Count=42" alone has no option. Of two equal
	// keys the first wins. The integer default of 5 is returned for a missing or empty value,
	// whereas text that is no number, such as "pvp", gives 0.
	const FCase Cases[] = {
		{TEXT("?game=/Script/X.Mode?qirnmatch=ABC123"), TEXT("qirnmatch"), true, TEXT("ABC123"), 0},
		{TEXT("?listen?mode=pvp?Name=Night"), TEXT("listen"), true, TEXT(""), 5},
		{TEXT("?listen?mode=pvp?Name=Night"), TEXT("MODE"), true, TEXT("pvp"), 0},
		{TEXT("?Count=42"), TEXT("count"), true, TEXT("42"), 42},
		{TEXT("?Count=42"), TEXT("Coun"), false, TEXT(""), 5},
		{TEXT("Count=42"), TEXT("Count"), false, TEXT(""), 5},
		{TEXT(""), TEXT("Name"), false, TEXT(""), 5},
		{TEXT("?a=1?a=2"), TEXT("a"), true, TEXT("1"), 1},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(UGameplayStatics::HasOption(Case.Options, Case.Key), Case.bHas) << TCHAR_TO_UTF8(Case.Options);
		EXPECT_EQ(UGameplayStatics::ParseOption(Case.Options, Case.Key), FString(Case.Value)) << TCHAR_TO_UTF8(Case.Options);
		EXPECT_EQ(UGameplayStatics::GetIntOption(Case.Options, Case.Key, 5), Case.Int) << TCHAR_TO_UTF8(Case.Options);
	}
}

TEST(TravelURL, MapAndOptionsOfATravelAddress)
{
	// Spaces around the map name are trimmed, and the empty piece between the two question marks
	// is dropped, leaving three options.
	FURL URL(TEXT(" L_QIRN_FPS ?game=/Script/QIRN_Dornvale.QIRNMatchMode?Name=Bob??listen"));
	EXPECT_EQ(URL.Map, TEXT("L_QIRN_FPS"));
	EXPECT_EQ(URL.Op, (TArray<FString>{TEXT("game=/Script/QIRN_Dornvale.QIRNMatchMode"), TEXT("Name=Bob"), TEXT("listen")}));
	EXPECT_TRUE(URL.HasOption(TEXT("LISTEN")));
	EXPECT_TRUE(URL.HasOption(TEXT("name")));
	EXPECT_FALSE(URL.HasOption(TEXT("Nam")));
	// GetOption takes the key with its "=" and returns what follows the match, while HasOption
	// takes the bare key. The FString wrapper makes the comparison one of text and not of
	// pointers.
	EXPECT_EQ(FString(URL.GetOption(TEXT("Name="), TEXT("none"))), TEXT("Bob"));
	EXPECT_EQ(FString(URL.GetOption(TEXT("game="), TEXT("none"))), TEXT("/Script/QIRN_Dornvale.QIRNMatchMode"));
	EXPECT_EQ(FString(URL.GetOption(TEXT("listen"), TEXT("none"))), TEXT(""));
	EXPECT_EQ(FString(URL.GetOption(TEXT("listen="), TEXT("none"))), TEXT("none")) << "a bare option has no value";
	// An option with a known key is replaced where it stands, so Alice takes Bob's place before
	// "listen". A new key such as "mode" goes to the end.
	URL.AddOption(TEXT("Name=Alice"));
	URL.AddOption(TEXT("mode=pvp"));
	EXPECT_EQ(URL.ToString(), TEXT("L_QIRN_FPS?game=/Script/QIRN_Dornvale.QIRNMatchMode?Name=Alice?listen?mode=pvp"));
	EXPECT_EQ(FURL(TEXT("")).Map, TEXT(""));
}
