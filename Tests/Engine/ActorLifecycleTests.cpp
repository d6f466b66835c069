// Spawning and destroying actors: deferred destruction, iteration, weak pointers, spawn rules.

#include "EngineTestLog.h"
#include "TestActor.h"
#include "TestTickComponent.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Components/BoxComponent.h"
#include "EngineUtils.h"
#include "GameFramework/DamageType.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
// Runs each test in a fresh world made from one simple map, spawns actors into it and moves time
// on with Harness.Tick. Results are read from two sides: the state of the world (iteration, weak
// pointers, the level's actor array, traces) and the text lines that the test classes write to
// EngineTestLog. That log is shared static state, so SetUp empties it before a test starts.
// Several checks depend on whether they stand before or after a tick, because destruction takes
// effect in two stages.
class ActorLifecycle : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EngineTestLog::Reset();
		World = Harness.World();
		ASSERT_NE(World, nullptr);
	}

	// Counts what TActorIterator yields, not what the level's array holds. Between Destroy and the
	// next tick the two differ, and the first test relies on that.
	int32 CountTestActors() const
	{
		int32 Count = 0;
		for (TActorIterator<ATestActor> It(World); It; ++It)
		{
			++Count;
		}
		return Count;
	}

	// Built with the fixture, so the world exists by the time SetUp asks for it. World is a plain
	// pointer into the harness and must not be used after a level change.
	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
};
}

TEST_F(ActorLifecycle, DestroyEndsPlayAndInvalidatesAtOnceAndTheLevelLetsGoAtTheEndOfTheFrame)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
	// Keeper outlives Actor: it receives the OnDestroyed call and is the one actor still counted
	// afterwards.
	ATestActor* Keeper = World->SpawnActor<ATestActor>(FVector(0, 300, 300), FRotator::ZeroRotator);
	ASSERT_NE(Actor, nullptr);
	Actor->OnDestroyed.AddUniqueDynamic(Keeper, &ATestActor::HandleDestroyed);
	// Binding the same object and function again is deliberate. AddUniqueDynamic ignores the
	// duplicate, so one "Destroyed:" line is expected below, not two.
	Actor->OnDestroyed.AddUniqueDynamic(Keeper, &ATestActor::HandleDestroyed);
	// Taken before the destruction, since the log lines are matched by name afterwards.
	const FString Name = Actor->GetName();
	const TWeakObjectPtr<ATestActor> Weak(Actor);
	ASSERT_EQ(CountTestActors(), 2);

	EXPECT_TRUE(Actor->Destroy());
	EXPECT_TRUE(Actor->IsPendingKillPending());
	EXPECT_TRUE(Actor->IsActorBeingDestroyed());
	EXPECT_TRUE(Actor->Destroy()) << "a second Destroy is harmless";
	EXPECT_EQ(EngineTestLog::Events().FilterByPredicate([&](const FString& Line) { return Line == TEXT("Destroyed:") + Name; }).Num(), 1)
		<< "OnDestroyed once, bound once";
	EXPECT_NE(EngineTestLog::IndexOf(FString::Printf(TEXT("EndPlay:%s:%d"), *Name, static_cast<int32>(EEndPlayReason::Destroyed))), INDEX_NONE);
	EXPECT_EQ(CountTestActors(), 1) << "iteration skips actors being destroyed";
	EXPECT_FALSE(Weak.IsValid()) << "invalid at once";
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_TRUE(World->PersistentLevel->Actors.Contains(Actor)) << "the level lets go at the end of the frame";

	// Ends the frame. From here on Actor serves merely as an address to search for and is not
	// dereferenced.
	Harness.Tick();
	EXPECT_FALSE(World->PersistentLevel->Actors.Contains(Actor));
	EXPECT_EQ(CountTestActors(), 1);
}

TEST_F(ActorLifecycle, DestroyedActorsNoLongerTickOrMeetTraces)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
	Harness.Tick();
	ASSERT_EQ(Actor->TickCount, 1);
	FHitResult Hit;
	// The trace stops at Z 200, above the floor, so a hit can come from the actor at Z 300 and not
	// from the ground.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 1000), FVector(0, 0, 200), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Actor);
	Actor->Destroy();
	// This trace goes on to Z -100. With the actor gone it still meets the floor, so the call
	// returns true and the missing actor in Hit proves the point.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 1000), FVector(0, 0, -100), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), nullptr) << "the floor, not the destroyed actor";
	// Drops the lines of the earlier tick, which would otherwise satisfy the search for this
	// actor's "Tick:" line.
	EngineTestLog::Reset();
	Harness.Tick();
	EXPECT_EQ(EngineTestLog::IndexOf(TEXT("Tick:") + Actor->GetName()), INDEX_NONE);
}

TEST_F(ActorLifecycle, SpawnedHandlersSeeEveryActorAndMayDestroyIt)
{
	TArray<TWeakObjectPtr<AActor>> Seen;
	// The lambda holds Seen by reference, so the handler has to be removed before Seen goes out of
	// scope. It destroys the actor while SpawnActor is still running.
	const FDelegateHandle Handle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateLambda([&](AActor* Actor) {
		Seen.Add(Actor);
		if (Actor->ActorHasTag(FName(TEXT("Doomed"))) || Cast<ATestActor>(Actor))
		{
			Actor->Destroy();
		}
	}));
	ATestActor* Doomed = World->SpawnActor<ATestActor>();
	// SpawnActor still returns the actor although the handler destroyed it, so a caller has to
	// check for pending kill and not just for null.
	ASSERT_NE(Doomed, nullptr);
	EXPECT_TRUE(Doomed->IsPendingKillPending());
	EXPECT_TRUE(Doomed->HasActorBegunPlay() || Doomed->IsActorBeingDestroyed());
	World->RemoveOnActorSpawnedHandler(Handle);
	// Spawned after the handler is gone, so this actor is neither recorded nor destroyed: Seen
	// stays at 1 and the final count is 1.
	World->SpawnActor<ATestActor>();
	EXPECT_EQ(Seen.Num(), 1);
	Harness.Tick();
	EXPECT_FALSE(Seen[0].IsValid());
	EXPECT_EQ(CountTestActors(), 1);
}

TEST_F(ActorLifecycle, DeferredSpawnsBeginPlayWhenFinished)
{
	// A deferred spawn leaves out BeginPlay, which gives the caller time to set members such as
	// Score that BeginPlay may read. FinishSpawning must follow to complete the actor.
	ATestActor* Actor = World->SpawnActorDeferred<ATestActor>(ATestActor::StaticClass(), FTransform(FVector(10, 20, 300)));
	ASSERT_NE(Actor, nullptr);
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	Actor->Score = 12;
	Actor->FinishSpawning(FTransform(FVector(10, 20, 300)));
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(10, 20, 300)));
}

TEST_F(ActorLifecycle, SpawnRulesForNamesAndCollisions)
{
	FActorSpawnParameters Named;
	Named.Name = FName(TEXT("Unique"));
	ASSERT_NE(World->SpawnActor<ATestActor>(Named), nullptr);
	// Asking for a taken name fails with null; the actor is not given another name instead.
	EXPECT_EQ(World->SpawnActor<ATestActor>(Named), nullptr) << "the name is taken in the level";

	FActorSpawnParameters Careful;
	Careful.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
	EXPECT_EQ(World->SpawnActor<ATestActor>(FVector(1000, 0, 200), FRotator::ZeroRotator, Careful), nullptr) << "inside the east wall";
	EXPECT_NE(World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator, Careful), nullptr);

	FActorSpawnParameters Adjust;
	Adjust.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding;
	// At Z 20 the actor overlaps the floor. This mode first looks for a free place nearby and
	// gives up if it finds none, so the result is a spawned actor above Z 50, not null.
	const ATestActor* Lifted = World->SpawnActor<ATestActor>(FVector(0, 600, 20), FRotator::ZeroRotator, Adjust);
	ASSERT_NE(Lifted, nullptr) << "sunk into the floor: moved up";
	EXPECT_GT(Lifted->GetActorLocation().Z, 50.0);

	// The super class of AActor is UObject, a valid class that cannot be spawned.
	EXPECT_EQ(World->SpawnActor(AActor::StaticClass()->GetSuperClass()), nullptr) << "not an actor class";
}

TEST_F(ActorLifecycle, LifeSpanDestroysTheActorWhenItRunsOut)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
	const TWeakObjectPtr<ATestActor> Weak(Actor);
	Actor->SetLifeSpan(0.5f);
	EXPECT_NEAR(Actor->GetLifeSpan(), 0.5f, 1e-4f);
	// Four ticks of 0.1 s make 0.4 s, short of the 0.5 s life span. Two more make 0.6 s, so the
	// result does not hang on whether five float steps add up to exactly 0.5.
	Harness.Tick(4, 0.1f);
	EXPECT_TRUE(Weak.IsValid());
	Harness.Tick(2, 0.1f);
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(ActorLifecycle, DamageReachesOnTakeAnyDamageAndNotActorsThatCannotBeDamaged)
{
	ATestActor* Target = World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
	ATestActor* Listener = World->SpawnActor<ATestActor>(FVector(0, 300, 300), FRotator::ZeroRotator);
	Target->OnTakeAnyDamage.AddDynamic(Listener, &ATestActor::HandleDamage);
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Target, 25.0f, nullptr, Listener, nullptr), 25.0f);
	// No damage type was passed, so the line shows the base class, DamageType.
	EXPECT_NE(EngineTestLog::IndexOf(FString::Printf(TEXT("Damage:%s:25:DamageType:%s"), *Target->GetName(), *Listener->GetName())), INDEX_NONE);
	Target->bCanBeDamaged = false;
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Target, 25.0f, nullptr, nullptr, nullptr), 0.0f);
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(nullptr, 25.0f, nullptr, nullptr, nullptr), 0.0f);
	// The two refused calls returned 0 and must not have reached the delegate either, so the line
	// of the first call is still the sole one.
	EXPECT_EQ(EngineTestLog::Events().FilterByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Damage:")); }).Num(), 1);
}

TEST_F(ActorLifecycle, ComponentsRegisteredLateBeginPlayTickWhileActiveAndEndWhenDestroyed)
{
	ATestActor* Actor = World->SpawnActor<ATestActor>(FVector(0, 0, 300), FRotator::ZeroRotator);
	// The actor is the outer object, which makes it the owner. Creating the component and listing
	// it on the actor do not register it; RegisterComponent does, and it also begins play at once
	// because the owner already has.
	UTestTickComponent* Component = NewObject<UTestTickComponent>(Actor, UTestTickComponent::StaticClass(), FName(TEXT("Ticker")));
	Actor->AddInstanceComponent(Component);
	EXPECT_FALSE(Component->IsRegistered());
	Component->RegisterComponent();
	EXPECT_TRUE(Component->IsRegistered());
	EXPECT_TRUE(Component->HasBegunPlay()) << "the owner has begun play";
	EXPECT_EQ(Component->GetOwner(), Actor);
	EXPECT_EQ(Component->GetWorld(), World);
	EXPECT_EQ(Actor->FindComponentByClass<UTestTickComponent>(), Component);

	Harness.Tick(2);
	EXPECT_EQ(Component->TickCount, 2);
	// Activating first makes sure that Deactivate has an active state to leave, whatever state the
	// component started in.
	Component->Activate();
	Component->Deactivate();
	EXPECT_FALSE(Component->IsActive());
	Harness.Tick(2);
	EXPECT_EQ(Component->TickCount, 2) << "deactivated components do not tick";
	Component->Activate();
	EXPECT_TRUE(Component->IsActive());
	Harness.Tick();
	// Two ticks before the pause and one after it make 3; the two in between added nothing.
	EXPECT_EQ(Component->TickCount, 3);

	const TWeakObjectPtr<UTestTickComponent> Weak(Component);
	Component->DestroyComponent();
	EXPECT_NE(EngineTestLog::IndexOf(FString::Printf(TEXT("EndPlay:Ticker:%d"), static_cast<int32>(EEndPlayReason::Destroyed))), INDEX_NONE);
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(Actor->FindComponentByClass<UTestTickComponent>(), nullptr);
	// One more frame shows that the actor lives on without its component.
	Harness.Tick();
	EXPECT_TRUE(IsValid(Actor));
}
