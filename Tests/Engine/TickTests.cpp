// The frame: tick order, tick groups, pausing, tickable objects and class default objects.

#include "EngineTestLog.h"
#include "TestActor.h"
#include "TestCharacter.h"
#include "TestPrinting.h"
#include "TestTickable.h"
#include "WorldHarness.h"

#include "Containers/Ticker.h"
#include "Engine/Level.h"
#include "EngineLoop.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Kismet/GameplayStatics.h"
#include "TimerManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
class Ticking : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Opens the map again with a game option that selects the test game mode. The travel
		// happens in the following frame, so World is read only after it, and the log is cleared
		// last to drop the events of starting up.
		UGameplayStatics::OpenLevel(Harness.World(), FName(TEXT("L_Test")), true, TEXT("game=/Script/EngineTests.TestGameMode"));
		Harness.Tick();
		World = Harness.World();
		EngineTestLog::Reset();
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
};
}

TEST_F(Ticking, ControllersTickBeforeTheirPawnsAndMovementAfterItsPawn)
{
	ATestCharacter* Pawn = Cast<ATestCharacter>(World->GetFirstPlayerController()->GetPawn());
	ASSERT_NE(Pawn, nullptr);
	// Settle on the floor first.
	Harness.Tick(30, 1.0f / 60.0f);
	ASSERT_TRUE(Pawn->GetCharacterMovement()->IsMovingOnGround());
	EngineTestLog::Reset();
	Harness.Tick();
	EXPECT_LT(EngineTestLog::IndexOf(TEXT("Tick:Controller")), EngineTestLog::IndexOf(TEXT("Tick:Pawn")));

	// Input added in the pawn's tick moves it in the same frame: movement ticks after the pawn.
	const FVector Before = Pawn->GetActorLocation();
	// One frame of 0.1 s must cover a tenth of MaxWalkSpeed, for example 60 units at a speed of
	// 600. If movement ticked before the pawn, the input would not take effect until the next
	// frame and the distance would be about 0.
	Pawn->bWalkForward = true;
	Harness.Tick(1, 0.1f);
	EXPECT_NEAR(Pawn->GetActorLocation().X - Before.X, Pawn->GetCharacterMovement()->MaxWalkSpeed * 0.1, 0.5);
}

TEST_F(Ticking, TickGroupsRunInOrderWhateverTheSpawnOrder)
{
	ATestActor* Late = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	ATestActor* Early = World->SpawnActor<ATestActor>(FVector(0, 200, 500), FRotator::ZeroRotator);
	// The actor spawned first gets the later group, so running in spawn order would give the
	// opposite result.
	Late->SetTickGroup(TG_PostUpdateWork);
	Early->SetTickGroup(TG_PrePhysics);
	EngineTestLog::Reset();
	Harness.Tick();
	EXPECT_LT(EngineTestLog::IndexOf(TEXT("Tick:") + Early->GetName()), EngineTestLog::IndexOf(TEXT("Tick:") + Late->GetName()));
	Late->SetActorTickEnabled(false);
	EngineTestLog::Reset();
	Harness.Tick();
	EXPECT_EQ(EngineTestLog::IndexOf(TEXT("Tick:") + Late->GetName()), INDEX_NONE);
}

TEST_F(Ticking, WhilePausedOnlyWhatTicksWhenPausedTicks)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	ATestActor* Always = World->SpawnActor<ATestActor>(FVector(0, 200, 500), FRotator::ZeroRotator);
	Always->PrimaryActorTick.bTickEvenWhenPaused = true;
	UTestTickable* Paused = NewObject<UTestTickable>(GetTransientPackage());
	Paused->bTickWhenPaused = true;
	UTestTickable* Normal = NewObject<UTestTickable>(GetTransientPackage());
	// Nothing else references these two objects, so the root set keeps the garbage collector from
	// freeing them. They are taken out again at the end.
	Paused->AddToRoot();
	Normal->AddToRoot();
	int32 CoreTicks = 0;
	// Returning true keeps the ticker registered. It is global and holds a reference to a local
	// variable, so it has to be removed before the test returns.
	const FTSTicker::FDelegateHandle Core = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&](float) {
		++CoreTicks;
		return true;
	}));
	int32 TimerFires = 0;
	FTimerHandle Timer;
	// Looping every 0.03 s, less than a third of the frames used below, so any time that passed
	// while paused would show as fires.
	World->GetTimerManager().SetTimer(Timer, [&]() { ++TimerFires; }, 0.03f, true);

	ASSERT_TRUE(UGameplayStatics::SetGamePaused(World, true));
	Harness.Tick(3, 0.1f);
	EXPECT_EQ(Actor->TickCount, 0);
	EXPECT_EQ(Always->TickCount, 3);
	EXPECT_EQ(Paused->TickCount, 3);
	EXPECT_EQ(Normal->TickCount, 0);
	EXPECT_EQ(CoreTicks, 3) << "the core ticker runs while paused";
	EXPECT_EQ(TimerFires, 0) << "timers stop while paused";

	UGameplayStatics::SetGamePaused(World, false);
	Harness.Tick(2, 0.1f);
	EXPECT_EQ(Actor->TickCount, 2);
	EXPECT_EQ(Normal->TickCount, 2);
	// Three frames while paused and two after.
	EXPECT_EQ(Paused->TickCount, 5);
	// Two frames of 0.1 s hold six whole periods of 0.03 s (0.18 s). Had the 0.3 s of pause
	// counted as well, there would have been 16 fires.
	EXPECT_EQ(TimerFires, 6);
	EXPECT_EQ(GetDefault<UTestTickable>()->TickCount, 0) << "class default objects never tick";
	FTSTicker::RemoveTicker(Core);
	Paused->RemoveFromRoot();
	Normal->RemoveFromRoot();
}

TEST_F(Ticking, AFrameRunsInputCoreTickerWorldTimersTickablesWidgetsThenTheEndOfTheFrame)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	ATestActor* Late = World->SpawnActor<ATestActor>(FVector(0, 200, 500), FRotator::ZeroRotator);
	Late->SetTickGroup(TG_PostUpdateWork);
	UTestTickable* Tickable = NewObject<UTestTickable>(GetTransientPackage());
	Tickable->AddToRoot();
	Tickable->bLog = true;
	const FDelegateHandle Input = FEngineLoop::OnInputStage().AddLambda([](float) { EngineTestLog::Add(TEXT("Input")); });
	const FDelegateHandle Widgets = FEngineLoop::OnWidgetStage().AddLambda([&](float) {
		EngineTestLog::Add(TEXT("Widgets"));
		// Destroyed now, the actor is still in its level until the end of the frame.
		Actor->Destroy();
		// Asked straight after Destroy, in the same frame, so the log shows whether the level
		// still lists the actor at this stage.
		EngineTestLog::Add(World->PersistentLevel->Actors.Contains(Actor) ? TEXT("StillInLevel") : TEXT("Gone"));
	});
	const FTSTicker::FDelegateHandle Core = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float) {
		EngineTestLog::Add(TEXT("Core"));
		return true;
	}));
	FTimerHandle Timer;
	// Fires once, with a delay so short that the single frame below covers it.
	World->GetTimerManager().SetTimer(Timer, []() { EngineTestLog::Add(TEXT("Timer")); }, 0.001f);
	EngineTestLog::Reset();
	Harness.Tick();
	// The stage delegates and the core ticker are global and outlive the test, and the widget
	// lambda captures locals by reference, so all are removed before anything else can tick.
	FEngineLoop::OnInputStage().Remove(Input);
	FEngineLoop::OnWidgetStage().Remove(Widgets);
	FTSTicker::RemoveTicker(Core);
	Tickable->RemoveFromRoot();

	// As on the engine, timers and tickable objects run between the physics groups and the late ones.
	const TArray<FString> Order = {TEXT("Input"), TEXT("Core"), TEXT("Tick:") + Actor->GetName(), TEXT("Timer"), TEXT("Tick:Tickable"),
		TEXT("Tick:") + Late->GetName(), TEXT("Widgets"), TEXT("StillInLevel")};
	// Starts at -1, the value of INDEX_NONE, so a step missing from the log can never be greater
	// than Last and fails like one out of order.
	int32 Last = -1;
	for (const FString& Step : Order)
	{
		const int32 At = EngineTestLog::IndexOf(Step);
		EXPECT_GT(At, Last) << TCHAR_TO_UTF8(*Step);
		Last = At;
	}
	EXPECT_FALSE(World->PersistentLevel->Actors.Contains(Actor)) << "gone once the frame ended";
}

// The objects of destroyed actors are freed once 61.1 s of frame time have passed since the last
// collection, not before, and the count starts again after each.
TEST_F(Ticking, GarbageIsCollectedOnceAMinuteOfFrameTime)
{
	// Returns the object's index and address, both taken while the actor is still valid. Later the
	// address is only compared, never followed, as the object may have been freed.
	const auto Doom = [this]
	{
		ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
		Actor->Destroy();
		return std::make_pair(Actor->GetUniqueID(), static_cast<UObjectBase*>(Actor));
	};
	// The object counts as held while its slot in the object array still has the same address. A
	// slot that was emptied or given to another object reads as freed.
	const auto Held = [](const std::pair<int32, UObjectBase*>& Object) { return FUObjectArray::Get().IndexToObject(Object.first)->Object == Object.second; };

	const auto First = Doom();
	Harness.Tick(60, 1.0f);
	EXPECT_TRUE(Held(First)) << "60 s after the engine started";
	// 62 s in all, past the 61.1 s limit that 60 s had not reached.
	Harness.Tick(2, 1.0f);
	EXPECT_FALSE(Held(First));

	const auto Second = Doom();
	// Had the count not started again, the limit would still be exceeded and the first of these
	// frames would free Second. From the collection, 58 s is too short and the four more below are
	// enough.
	Harness.Tick(58, 1.0f);
	EXPECT_TRUE(Held(Second)) << "58 s after the collection";
	Harness.Tick(4, 1.0f);
	EXPECT_FALSE(Held(Second));
}
