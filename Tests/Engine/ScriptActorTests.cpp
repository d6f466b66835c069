// Script classes standing in for content: their begin-play, tick and damage events, and placing
// them in maps with property values.

#include "EngineTestLog.h"
#include "TestActor.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/Character.h"
#include "GameFramework/Controller.h"
#include "GameFramework/DamageType.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/ScriptClass.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

namespace
{
// Returns a reference, so the script functions below can change the property as well as read it.
// The name must belong to a double property of the object's class; neither the lookup nor the type
// is checked.
double& Member(UObject* Object, const TCHAR* Name)
{
	return *Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<double>(Object);
}

// "BP_Exhibit_C": "Current HP" and "Ticks", with ReceiveBeginPlay, ReceiveTick and ReceiveAnyDamage.
UClass* ExhibitClass()
{
	// The static builds the class once, at the first call, and later calls return the same one.
	// Maps can then name it by its path in any test of this fixture.
	static UClass* Class = []() {
		FScriptClassBuilder Builder(TEXT("/Game/Tests/BP_Exhibit"), TEXT("BP_Exhibit_C"), ATestActor::StaticClass());
		Builder.AddProperty<double>(TEXT("Current HP"), 100.0).AddProperty<double>(TEXT("Ticks"), 0.0);
		Builder.AddFunction(TEXT("ReceiveBeginPlay"), [](UObject* Self, void*) { EngineTestLog::Add(TEXT("ScriptBeginPlay")); });
		// Parms points at the block of parameters. DeltaSeconds is the first, so the block's
		// address is also its address. Ticks therefore adds up seconds, not calls.
		Builder.AddFunction(TEXT("ReceiveTick"), [](UObject* Self, void* Parms) { Member(Self, TEXT("Ticks")) += *static_cast<float*>(Parms); })
			.AddParam<float>(TEXT("DeltaSeconds"));
		Builder
			.AddFunction(TEXT("ReceiveAnyDamage"),
				[](UObject* Self, void* Parms) {
					// Damage can be read straight from Parms only because it is the first
					// parameter added below; putting another before it would break this cast.
					Member(Self, TEXT("Current HP")) -= *static_cast<float*>(Parms);
					EngineTestLog::Add(TEXT("ScriptDamage"));
				})
			.AddParam<float>(TEXT("Damage"))
			.AddParam<TObjectPtr<UObject>>(TEXT("DamageType"), CPF_None, {UDamageType::StaticClass()})
			.AddParam<TObjectPtr<UObject>>(TEXT("InstigatedBy"), CPF_None, {AController::StaticClass()})
			.AddParam<TObjectPtr<UObject>>(TEXT("DamageCauser"), CPF_None, {AActor::StaticClass()});
		return Builder.Build();
	}();
	return Class;
}

class ScriptActors : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_NE(ExhibitClass(), nullptr);
		// The harness is a member and is built before SetUp runs, so this drops whatever its start
		// has logged.
		EngineTestLog::Reset();
		World = Harness.World();
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
};
}

TEST_F(ScriptActors, ScriptEventsRunForBeginPlayTickAndDamageBeforeTheBroadcast)
{
	AActor* Exhibit = World->SpawnActor<AActor>(ExhibitClass(), FVector(0, 0, 300), FRotator::ZeroRotator);
	ASSERT_NE(Exhibit, nullptr);
	EXPECT_NE(EngineTestLog::IndexOf(TEXT("ScriptBeginPlay")), INDEX_NONE);
	// Three frames of 0.25 s make 0.75, which binary floating point holds exactly, so an exact
	// comparison is fair.
	Harness.Tick(3, 0.25f);
	EXPECT_DOUBLE_EQ(Member(Exhibit, TEXT("Ticks")), 0.75);

	// The listener gives the damage broadcast a receiver; the line starting with "Damage:" that is
	// searched for below is its mark in the log.
	ATestActor* Listener = World->SpawnActor<ATestActor>(FVector(0, 300, 300), FRotator::ZeroRotator);
	Exhibit->OnTakeAnyDamage.AddUniqueDynamic(Listener, &ATestActor::HandleDamage);
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Exhibit, 30.0f, nullptr, nullptr, nullptr), 30.0f);
	EXPECT_DOUBLE_EQ(Member(Exhibit, TEXT("Current HP")), 70.0);
	const int32 Script = EngineTestLog::IndexOf(TEXT("ScriptDamage"));
	const int32 Broadcast = EngineTestLog::Events().IndexOfByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Damage:")); });
	// Both entries must exist before they are compared: INDEX_NONE is -1, so a missing script
	// event would otherwise count as coming first.
	ASSERT_NE(Script, INDEX_NONE);
	ASSERT_NE(Broadcast, INDEX_NONE);
	EXPECT_LT(Script, Broadcast) << "the script's own damage event comes first";
}

TEST_F(ScriptActors, MapsPlaceScriptClassesWithPropertiesNamedWithSpaces)
{
	// One good value, one of the wrong type and one for an unknown member. The two bad ones must
	// neither stop the actor from being placed nor keep "Current HP" from being set.
	Harness.WriteMap(TEXT("L_Gallery"), TEXT(R"({"actors": [{"class": "/Game/Tests/BP_Exhibit.BP_Exhibit_C", "name": "Vase",
		"location": [0, 0, 300], "properties": {"Current HP": 55, "Ticks": "not a number", "NoSuchMember": 1}}]})"));
	UGameplayStatics::OpenLevel(World, FName(TEXT("L_Gallery")));
	// OpenLevel only asks for the travel, which happens in the next frame. Afterwards the world is
	// taken from the harness again, since World still points to the one before.
	Harness.Tick();
	AActor* Vase = UGameplayStatics::GetActorOfClass(Harness.World(), ExhibitClass());
	ASSERT_NE(Vase, nullptr);
	EXPECT_EQ(Vase->GetName(), TEXT("Vase"));
	EXPECT_DOUBLE_EQ(Member(Vase, TEXT("Current HP")), 55.0);
	// A range and not exactly 0, because the new actor may already have ticked in that frame and
	// added its length to the default of 0.0.
	EXPECT_GE(Member(Vase, TEXT("Ticks")), 0.0) << "a value of the wrong type leaves the default";
	EXPECT_LT(Member(Vase, TEXT("Ticks")), 0.1);
}

TEST_F(ScriptActors, ScriptCharactersHaveTheirOwnComponentsInTheWorld)
{
	static UClass* Guard = FScriptClassBuilder(TEXT("/Game/Tests/BP_Guard"), TEXT("BP_Guard_C"), ACharacter::StaticClass())
							   .AddProperty<double>(TEXT("Current HP"), 100.0)
							   .Build();
	ASSERT_NE(Guard, nullptr);
	ACharacter* Character = World->SpawnActor<ACharacter>(Guard, FVector(300, 300, 200), FRotator::ZeroRotator);
	ASSERT_NE(Character, nullptr);
	UCapsuleComponent* Capsule = Character->GetCapsuleComponent();
	ASSERT_NE(Capsule, nullptr);
	// The capsule comes from the native ACharacter constructor. The spawned actor must have one of
	// its own, registered and not a template, rather than share the one on the class default
	// object.
	EXPECT_EQ(Capsule->GetOwner(), Character);
	EXPECT_EQ(Character->GetRootComponent(), Capsule);
	EXPECT_TRUE(Capsule->IsRegistered());
	EXPECT_FALSE(Capsule->IsTemplate());
	EXPECT_TRUE(Character->GetActorLocation().Equals(FVector(300, 300, 200)));
	FHitResult Hit;
	// The ray runs along X at y 300 and z 200, straight through the capsule's centre, so a hit
	// shows that the capsule really takes part in collision where the actor stands.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 300, 200), FVector(1000, 300, 200), ECC_Pawn));
	EXPECT_EQ(Hit.GetActor(), Character);
}
