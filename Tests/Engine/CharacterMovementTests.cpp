// The small headless walker of characters.

#include "TestCharacter.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
// Drops a test character from Z 400 into a simple map and moves it in fixed steps of 1/60 s, then
// compares its position, velocity and movement mode with values worked out by hand. Tests that
// need solid ground first run 120 frames, two seconds, to let it land. Input is a flag on the
// character that stays set across ticks until a test clears it. World, Character and Movement
// belong to the first level, so a test that opens another one spawns its own walker.
class CharacterMovement : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = Harness.World();
		Character = World->SpawnActor<ATestCharacter>(FVector(300, 300, 400), FRotator::ZeroRotator);
		ASSERT_NE(Character, nullptr);
		Movement = Character->GetCharacterMovement();
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
	ATestCharacter* Character = nullptr;
	UCharacterMovementComponent* Movement = nullptr;
};
}

TEST_F(CharacterMovement, FallsOntoTheFloorAndStandsOnIt)
{
	Harness.Tick(1, 1.0f / 60.0f);
	EXPECT_TRUE(Movement->IsFalling());
	// The centre falls from 400 to about 88, some 312 cm, which takes about 0.8 s at the engine's
	// usual gravity of 980 cm/s². Two seconds leave ample time.
	Harness.Tick(120, 1.0f / 60.0f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	// An actor's location is the centre of its capsule, so standing on a floor at Z 0 means a Z
	// equal to the half height.
	EXPECT_NEAR(Character->GetActorLocation().Z, Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), 1.0);
	EXPECT_NEAR(Movement->Velocity.Z, 0.0, 1e-6);
}

TEST_F(CharacterMovement, WalksWithInputJumpsAndStopsAtWalls)
{
	Harness.Tick(120, 1.0f / 60.0f);
	ASSERT_TRUE(Movement->IsMovingOnGround());
	Character->bWalkForward = true;
	Harness.Tick(60, 1.0f / 60.0f);
	// One second at 600 cm/s from X 300 gives 900. The 2 cm tolerance leaves no room for a slow
	// build-up of speed.
	EXPECT_NEAR(Character->GetActorLocation().X, 900.0, 2.0);
	EXPECT_NEAR(Movement->Velocity.X, 600.0, 1e-3);
	EXPECT_TRUE(Character->GetVelocity().Equals(Movement->Velocity));
	// Two more seconds of free walking would reach X 2100. The wall's face is at 980, and the
	// centre has to stay at least 30 cm short of it.
	Harness.Tick(120, 1.0f / 60.0f);
	EXPECT_GT(Character->GetActorLocation().X, 900.0);
	EXPECT_LT(Character->GetActorLocation().X, 980.0 - 30.0) << "the east wall stops the capsule";

	Character->bWalkForward = false;
	Character->Jump();
	// The jump is carried out in this tick, so StopJumping comes after it. The standing centre is
	// near Z 88, hence a value above 90 shows lift-off within one frame.
	Harness.Tick(1, 1.0f / 60.0f);
	Character->StopJumping();
	EXPECT_TRUE(Movement->IsFalling());
	EXPECT_GT(Character->GetActorLocation().Z, 90.0);
	Harness.Tick(120, 1.0f / 60.0f);
	EXPECT_TRUE(Movement->IsMovingOnGround());

	Movement->DisableMovement();
	EXPECT_EQ(Movement->MovementMode, MOVE_None);
	const FVector Stopped = Character->GetActorLocation();
	// Input is on again, so standing still is due to MOVE_None and not to a lack of input.
	Character->bWalkForward = true;
	Harness.Tick(30, 1.0f / 60.0f);
	EXPECT_TRUE(Character->GetActorLocation().Equals(Stopped, 1e-6));
}

TEST_F(CharacterMovement, CrouchingLowersTheCapsuleAndKeepsTheFeet)
{
	Harness.Tick(120, 1.0f / 60.0f);
	// Feet are the centre minus the half height. Crouching shrinks the capsule, so the centre has
	// to drop by the same amount. No tick follows Crouch: the change must be immediate.
	const double Feet = Character->GetActorLocation().Z - Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
	Character->Crouch();
	EXPECT_TRUE(Character->bIsCrouched);
	EXPECT_TRUE(Movement->IsCrouching());
	EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), Movement->GetCrouchedHalfHeight());
	EXPECT_NEAR(Character->GetActorLocation().Z - Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight(), Feet, 1e-6);
	EXPECT_FLOAT_EQ(Movement->GetMaxSpeed(), Movement->MaxWalkSpeedCrouched);
	Character->UnCrouch();
	EXPECT_FALSE(Character->bIsCrouched);
	EXPECT_FLOAT_EQ(Character->GetCapsuleComponent()->GetUnscaledCapsuleHalfHeight(), 88.0f);
}

TEST_F(CharacterMovement, LowObstaclesStopTheCapsuleToo)
{
	// The floor's top is at Z 0 (-20 + 20). The kerb spans X 580 to 620, Y -100 to 700 and Z 0 to
	// 30, so a walker going along Y 300 cannot miss it.
	Harness.WriteMap(TEXT("L_Step"), TEXT(R"({"collision": [{"name": "Floor", "center": [0, 0, -20], "extent": [3000, 3000, 20]},
		{"name": "Kerb", "center": [600, 300, 15], "extent": [20, 400, 15]}]})"));
	UGameplayStatics::OpenLevel(World, FName(TEXT("L_Step")));
	// The level change happens during this tick, so the world must be fetched from the harness
	// again afterwards.
	Harness.Tick();
	ATestCharacter* Walker = Harness.World()->SpawnActor<ATestCharacter>(FVector(300, 300, 100), FRotator::ZeroRotator);
	ASSERT_NE(Walker, nullptr);
	Harness.Tick(60, 1.0f / 60.0f);
	ASSERT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround());
	Walker->bWalkForward = true;
	Harness.Tick(60, 1.0f / 60.0f);
	// Unhindered, the walker would be at X 900 by now. Stopping between 500 and 550 shows that it
	// reached the kerb and did not step onto it.
	EXPECT_LT(Walker->GetActorLocation().X, 580.0 - 30.0) << "a 30 cm kerb below the capsule's middle still stops it";
	EXPECT_GT(Walker->GetActorLocation().X, 500.0);
}
