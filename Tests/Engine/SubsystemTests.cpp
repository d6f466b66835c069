// Game-instance subsystems: one of every compiled-in class, in order, for the game instance's life.

#include "EngineTestLog.h"
#include "TestPrinting.h"
#include "TestActor.h"
#include "TestSubsystems.h"
#include "WorldHarness.h"

#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

TEST(Subsystems, EveryConcreteSubsystemIsMadeAtInitAndEndsInReverseAtShutdown)
{
	// Cleared before the harness exists, because building it already starts the game instance and
	// logs the first initialisations.
	EngineTestLog::Reset();
	// Kept outside the block, since the actor is gone once the harness ends but its name is needed
	// to find its log line.
	FString ActorName;
	{
		FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}});
		ASSERT_TRUE(Harness.IsOpen());
		UGameInstance* GameInstance = Harness.GameInstance();
		UTestFirstSubsystem* First = GameInstance->GetSubsystem<UTestFirstSubsystem>();
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(First->GetGameInstance(), GameInstance);
		EXPECT_NE(GameInstance->GetSubsystem<UTestSecondSubsystem>(), nullptr);
		EXPECT_EQ(GameInstance->GetSubsystem<UTestDeclinedSubsystem>(), nullptr);
		EXPECT_EQ(GameInstance->GetSubsystem<UTestAbstractSubsystem>(), nullptr);
		EXPECT_EQ(UGameInstance::GetSubsystem<UTestFirstSubsystem>(UGameplayStatics::GetGameInstance(Harness.World())), First)
			<< "found from any world object";
		EXPECT_EQ(First->GetWorld(), Harness.World());

		// A new map keeps the same subsystems.
		UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_Test")));
		// The travel happens in this frame; the same pointer afterwards shows that the subsystem
		// belongs to the game instance and not to the world.
		Harness.Tick();
		EXPECT_EQ(GameInstance->GetSubsystem<UTestFirstSubsystem>(), First);
		// Spawned after the travel, so the actor lives until shutdown and ends play with the
		// reason Quit.
		ActorName = Harness.World()->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator)->GetName();
	}
	const TArray<FString> Expected = {TEXT("Initialize:First"), TEXT("Initialize:Second:AfterFirst"), TEXT("Deinitialize:Second"),
		TEXT("Deinitialize:First:InWorld")};
	// The filter text is common to both kinds of line, so they stay in logged order. Comparing
	// whole arrays also fails on an extra or repeated entry.
	TArray<FString> Seen = EngineTestLog::Events().FilterByPredicate([](const FString& Line) { return Line.Contains(TEXT("itialize:")); });
	EXPECT_EQ(Seen, Expected);
	const int32 EndPlay = EngineTestLog::IndexOf(FString::Printf(TEXT("EndPlay:%s:%d"), *ActorName, static_cast<int32>(EEndPlayReason::Quit)));
	// Checked for presence too, since INDEX_NONE is -1 and would pass the comparison below.
	EXPECT_NE(EndPlay, INDEX_NONE);
	EXPECT_LT(EndPlay, EngineTestLog::IndexOf(TEXT("Deinitialize:Second"))) << "the actors end play before the subsystems end";
}
