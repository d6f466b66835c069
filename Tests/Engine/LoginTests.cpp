// Logging the local player in when a map opens: controller, player state, pawn at a player start.

#include "EngineTestLog.h"
#include "TestCharacter.h"
#include "TestGameMode.h"
#include "TestPlayerController.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerState.h"
#include "GameFramework/PlayerStart.h"
#include "GameFramework/WorldSettings.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
// Opens the map again with the test game mode before each test. The log is reset first, so what
// the harness logged while opening its own world does not mix with the events of this login.
class Login : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestLog::Reset();
		// The options choose the game mode class and give a player name of 27 characters, long
		// enough to show the cut to 20.
		UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_Test")), true, TEXT("game=/Script/EngineTests.TestGameMode?Name=NightGuardWithAVeryLongName"));
		// OpenLevel only asks for the travel; the tick carries it out. The tests therefore fetch
		// the world from the harness afterwards instead of keeping one from before.
		Harness.Tick();
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
};
}

TEST_F(Login, TheLocalPlayerGetsAControllerAPlayerStateAndAPawnAtTheFirstPlayerStart)
{
	UWorld* World = Harness.World();
	// The cast succeeds only if the controller was made from the class that the test game mode
	// names, so it checks the game option as well.
	ATestPlayerController* Controller = Cast<ATestPlayerController>(World->GetFirstPlayerController());
	ASSERT_NE(Controller, nullptr);
	EXPECT_EQ(Harness.GameInstance()->GetFirstLocalPlayerController(), Controller);
	EXPECT_EQ(GEngine->GetFirstLocalPlayerController(World), Controller);
	EXPECT_EQ(Controller->GetLocalPlayer(), Harness.GameInstance()->GetFirstGamePlayer());
	EXPECT_TRUE(Controller->IsLocalController());
	ASSERT_NE(Controller->PlayerState, nullptr);
	EXPECT_EQ(Controller->PlayerState->GetPlayerName(), TEXT("NightGuardWithAVeryL")) << "the Name option, cut to 20 characters";
	EXPECT_EQ(World->GetGameState()->PlayerArray.Num(), 1);
	EXPECT_EQ(World->GetAuthGameMode()->GetNumPlayers(), 1);

	ATestCharacter* Pawn = Cast<ATestCharacter>(Controller->GetPawn());
	ASSERT_NE(Pawn, nullptr);
	// Controller, pawn and player state refer to one another; each link is checked from both ends
	// because possession has to set them all.
	EXPECT_EQ(Pawn->GetController(), Controller);
	EXPECT_EQ(Pawn->GetPlayerState(), Controller->PlayerState);
	EXPECT_EQ(Controller->PlayerState->GetPawn(), Pawn);
	EXPECT_TRUE(Pawn->IsLocallyControlled());
	EXPECT_TRUE(Pawn->IsPlayerControlled());
	EXPECT_NEAR(Pawn->GetActorLocation().X, 0.0, 0.01);
	EXPECT_NEAR(Pawn->GetActorLocation().Y, 0.0, 0.01);
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 90.0, 0.01);
	// The control rotation must take the start's yaw too, or the view would not face the way the
	// pawn does.
	EXPECT_NEAR(Controller->GetControlRotation().Yaw, 90.0, 0.01);
	EXPECT_EQ(UGameplayStatics::GetPlayerPawn(World, 0), Pawn);
	EXPECT_EQ(UGameplayStatics::GetPlayerCharacter(World, 0), Pawn);

	AHUD* HUD = Controller->GetHUD();
	ASSERT_NE(HUD, nullptr) << "the game mode's HUD class, made for the player";
	EXPECT_EQ(HUD->GetClass(), World->GetAuthGameMode()->HUDClass.Get());
	EXPECT_EQ(HUD->GetOwner(), Controller);
	EXPECT_EQ(HUD->GetOwningPlayerController(), Controller);
	EXPECT_EQ(HUD->GetOwningPawn(), Pawn);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 1), nullptr);
}

TEST_F(Login, InitGameThenLoginThenStartPlayBeginsPlay)
{
	const int32 InitGame = EngineTestLog::IndexOf(TEXT("InitGame:L_Test"));
	const int32 InitNewPlayer = EngineTestLog::IndexOf(TEXT("InitNewPlayer"));
	const int32 PostLogin = EngineTestLog::IndexOf(TEXT("PostLogin"));
	const int32 GameModeBegin = EngineTestLog::IndexOf(TEXT("BeginPlay:GameMode"));
	const int32 PawnBegin = EngineTestLog::IndexOf(TEXT("BeginPlay:Pawn"));
	const int32 ControllerBegin = EngineTestLog::IndexOf(TEXT("BeginPlay:Controller"));
	const int32 StartPlay = EngineTestLog::IndexOf(TEXT("StartPlay"));
	// This one check is enough against missing events. A missing event has index -1, and every
	// other event stands on the greater side of at least one comparison below, which then fails.
	ASSERT_NE(InitGame, INDEX_NONE);
	EXPECT_LT(InitGame, InitNewPlayer);
	EXPECT_LT(InitNewPlayer, PostLogin);
	EXPECT_LT(PostLogin, GameModeBegin) << "the local player logs in before play begins";
	EXPECT_LT(PostLogin, PawnBegin) << "the pawn is restarted within PostLogin and begins play with the world";
	EXPECT_LT(PostLogin, ControllerBegin);
	// The test game mode logs StartPlay after the base call returns, so whatever begins play
	// within that call is logged before it.
	EXPECT_LT(GameModeBegin, StartPlay) << "the game mode's StartPlay begins play";
	EXPECT_LT(PawnBegin, StartPlay);
	EXPECT_LT(ControllerBegin, StartPlay);
	// IndexOf finds only the first match, so a second StartPlay would go unnoticed without this
	// count.
	EXPECT_EQ(EngineTestLog::Events().FilterByPredicate([](const FString& Line) { return Line == TEXT("StartPlay"); }).Num(), 1);
}

TEST_F(Login, FurtherPlayersStartAtTheNextFreeStartOrByTag)
{
	UWorld* World = Harness.World();
	AGameModeBase* GameMode = World->GetAuthGameMode();
	ULocalPlayer* Second = NewObject<ULocalPlayer>(Harness.GameInstance());
	FString Error;
	// The URL carries no options, so this player gets a generated name. The call goes through
	// login and spawns a pawn as it does for the first player.
	APlayerController* SecondController = World->SpawnPlayActor(Second, ROLE_SimulatedProxy, FURL(TEXT("L_Test")), FUniqueNetIdRepl(), Error);
	ASSERT_NE(SecondController, nullptr) << TCHAR_TO_UTF8(*Error);
	ASSERT_NE(SecondController->GetPawn(), nullptr);
	// The first player's pawn stands on the start at X = 0, so the second player is placed at the
	// one at X = 500.
	EXPECT_NEAR(SecondController->GetPawn()->GetActorLocation().X, 500.0, 0.01) << "the first start is taken";
	EXPECT_TRUE(SecondController->PlayerState->GetPlayerName().StartsWith(TEXT("Player"))) << "no Name option";
	EXPECT_NE(SecondController->PlayerState->GetPlayerId(), World->GetFirstPlayerController()->PlayerState->GetPlayerId());
	EXPECT_EQ(World->GetGameState()->PlayerArray.Num(), 2);

	// The name given here is matched against PlayerStartTag. The call only finds a start; it does
	// not move the player.
	const APlayerStart* Tagged = Cast<APlayerStart>(GameMode->FindPlayerStart(SecondController, TEXT("First")));
	ASSERT_NE(Tagged, nullptr);
	EXPECT_EQ(Tagged->PlayerStartTag, FName(TEXT("First")));
}

TEST_F(Login, PossessingAnotherPawnReleasesTheFirst)
{
	UWorld* World = Harness.World();
	APlayerController* Controller = World->GetFirstPlayerController();
	APawn* First = Controller->GetPawn();
	ATestCharacter* Other = World->SpawnActor<ATestCharacter>(FVector(0, 500, 100), FRotator(0, 180, 0));
	ASSERT_NE(Other, nullptr);
	// Possess is called without UnPossess first, so it has to release the old pawn itself,
	// clearing both its controller and its player state.
	Controller->Possess(Other);
	EXPECT_EQ(Controller->GetPawn(), Other);
	EXPECT_EQ(First->GetController(), nullptr);
	EXPECT_EQ(First->GetPlayerState(), nullptr);
	EXPECT_EQ(Other->GetPlayerState(), Controller->PlayerState);
	// The control rotation follows the newly possessed pawn, which was spawned with a yaw of 180.
	EXPECT_NEAR(Controller->GetControlRotation().Yaw, 180.0, 0.01);
	Controller->UnPossess();
	EXPECT_EQ(Other->GetController(), nullptr);
	EXPECT_EQ(Controller->GetPawn(), nullptr);
}

TEST_F(Login, ThePlayersViewIsThePawnsEyesAndViewRotation)
{
	APlayerController* Controller = Harness.World()->GetFirstPlayerController();
	ATestCharacter* Pawn = Cast<ATestCharacter>(Controller->GetPawn());
	ASSERT_NE(Pawn, nullptr);
	// ATestCharacter adds this offset in GetViewRotation: pitch 0 - 5 = -5 and yaw 90 + 2 = 92.
	// The control rotation itself stays at 90, so the two sources can be told apart.
	Pawn->ViewOffset = FRotator(-5.0, 2.0, 0.0);
	FVector Location;
	FRotator Rotation;
	Controller->GetPlayerViewPoint(Location, Rotation);
	EXPECT_TRUE(Location.Equals(Pawn->GetActorLocation() + FVector(0, 0, Pawn->BaseEyeHeight), 1e-6));
	EXPECT_NEAR(Rotation.Pitch, -5.0, 1e-6);
	EXPECT_NEAR(Rotation.Yaw, 92.0, 1e-6) << "the pawn's own view rotation, not only the control rotation";
}

TEST_F(Login, PausingStopsGameTimeButNotRealTime)
{
	UWorld* World = Harness.World();
	AWorldSettings* Settings = World->GetWorldSettings();
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings->GetWorld(), World);
	EXPECT_TRUE(UGameplayStatics::SetGamePaused(World, true));
	EXPECT_TRUE(UGameplayStatics::IsGamePaused(World));
	EXPECT_EQ(Settings->GetPauserPlayerState(), World->GetFirstPlayerController()->PlayerState) << "the world settings hold who paused";
	// Both clocks are read after pausing, so the comparisons cover only paused frames: ten ticks
	// of 0.1 s add 1.0 s to real time and nothing to game time.
	const double Game = World->GetTimeSeconds();
	const double Real = World->GetRealTimeSeconds();
	Harness.Tick(10, 0.1f);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), Game);
	EXPECT_NEAR(World->GetRealTimeSeconds(), Real + 1.0, 1e-6);
	// The frame's delta is still reported while paused, although game time does not use it.
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), 0.1f);
	EXPECT_TRUE(UGameplayStatics::SetGamePaused(World, false));
	EXPECT_FALSE(World->IsPaused());
	EXPECT_EQ(Settings->GetPauserPlayerState(), nullptr);
	Harness.Tick(1, 0.25f);
	// Game time goes on from where it stopped; the paused second is not made up.
	EXPECT_NEAR(World->GetTimeSeconds(), Game + 0.25, 1e-6);
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), 0.25f);
}
