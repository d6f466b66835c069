// Gameplay statics over a world with a player.

#include "TestActor.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Camera/CameraComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"

#include <gtest/gtest.h>

namespace
{
// The harness is a member, so it is built before SetUp runs and outlives the two raw pointers,
// which refer to its world. A failed assertion in SetUp is fatal and skips the test body, so the
// tests use World, Controller and its pawn without checking them again.
class GameplayStatics : public ::testing::Test
{
protected:
	void SetUp() override
	{
		World = Harness.World();
		Controller = World->GetFirstPlayerController();
		ASSERT_NE(Controller, nullptr);
		ASSERT_NE(Controller->GetPawn(), nullptr);
	}

	FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}};
	UWorld* World = nullptr;
	APlayerController* Controller = nullptr;
};
}

TEST_F(GameplayStatics, ProjectsThroughThePlayersViewWithItsFieldOfView)
{
	FVector Eye;
	FRotator View;
	Controller->GetPlayerViewPoint(Eye, View);
	// The default pawn looks along +Y (the player start's yaw) from its eyes.
	EXPECT_NEAR(View.Yaw, 90.0, 1e-6);
	FVector2D Screen;
	// A point straight ahead of the eye falls on the middle of the screen; 960 and 540 are half of
	// a 1920 by 1080 view.
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Controller, Eye + FVector(0, 1000, 0), Screen));
	EXPECT_NEAR(Screen.X, 960.0, 1e-6);
	EXPECT_NEAR(Screen.Y, 540.0, 1e-6);
	// 90 degrees: a point as far right as ahead lands on the right edge; up goes up the screen.
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Controller, Eye + FVector(-1000, 1000, 0), Screen));
	// Facing +Y, right is -X. The half angle is 45 degrees, so X is 960 + 960 * 1000 / 1000 =
	// 1920.
	EXPECT_NEAR(Screen.X, 1920.0, 1e-6);
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Controller, Eye + FVector(0, 1000, 100), Screen));
	// The vertical offset uses the same scale as the horizontal one, 960 * 100 / 1000 = 96, and is
	// subtracted because screen Y grows downwards.
	EXPECT_NEAR(Screen.Y, 540.0 - 96.0, 1e-6);
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(Controller, Eye - FVector(0, 1000, 0), Screen)) << "behind the view";

	UCameraComponent* Camera = NewObject<UCameraComponent>(Controller->GetPawn(), UCameraComponent::StaticClass());
	Controller->GetPawn()->AddInstanceComponent(Camera);
	Camera->AttachToComponent(Controller->GetPawn()->GetRootComponent(), FAttachmentTransformRules::SnapToTargetNotIncludingScale);
	Camera->RegisterComponent();
	Camera->bUsePawnControlRotation = true;
	Camera->SetFieldOfView(60.0f);
	// The camera snaps to the root component rather than to the pawn's eyes, so the points below
	// are measured from its own location, not from Eye.
	const FVector CameraAt = Camera->GetComponentLocation();
	ASSERT_TRUE(UGameplayStatics::ProjectWorldToScreen(Controller, CameraAt + FVector(-1000, 1000, 0), Screen));
	// The tangent of 30 degrees is about 0.577, so X is about 960 + 1663 = 2623. That is past the
	// right edge at 1920, yet the call still succeeds: a point outside the screen is not a
	// failure, only its position tells.
	EXPECT_NEAR(Screen.X, 960.0 + 960.0 / FMath::Tan(FMath::DegreesToRadians(30.0)), 1e-3) << "the active camera's field of view";
	EXPECT_FALSE(UGameplayStatics::ProjectWorldToScreen(nullptr, CameraAt, Screen));
}

TEST_F(GameplayStatics, FindsActorsByClassAndTag)
{
	ATestActor* Tagged = World->SpawnActor<ATestActor>(FVector(0, 0, 500), FRotator::ZeroRotator);
	Tagged->Tags.Add(FName(TEXT("QIRNPuppet")));
	World->SpawnActor<ATestActor>(FVector(0, 200, 500), FRotator::ZeroRotator);
	TArray<AActor*> Found;
	UGameplayStatics::GetAllActorsOfClass(World, ATestActor::StaticClass(), Found);
	EXPECT_EQ(Found.Num(), 2);
	// Found still holds the two actors of the call before, so getting exactly one back also shows
	// that the array is replaced, not appended to.
	UGameplayStatics::GetAllActorsWithTag(World, FName(TEXT("qirnpuppet")), Found);
	EXPECT_EQ(Found, (TArray<AActor*>{Tagged})) << "names ignore case";
	// Both actors match the class; the one spawned first is returned.
	EXPECT_EQ(UGameplayStatics::GetActorOfClass(World, ATestActor::StaticClass()), Tagged);
	EXPECT_EQ(UGameplayStatics::GetGameState(World), World->GetGameState());
	EXPECT_EQ(UGameplayStatics::GetGameMode(Tagged), World->GetAuthGameMode());
	EXPECT_EQ(UGameplayStatics::GetGameInstance(Tagged), Harness.GameInstance());
	EXPECT_EQ(UGameplayStatics::GetPlayerController(nullptr, 0), nullptr);
}

TEST_F(GameplayStatics, InputModesAndTheCursorAreRecorded)
{
	EXPECT_TRUE(Controller->GetCurrentInputModeDebugString().IsEmpty());
	Controller->SetInputMode(FInputModeUIOnly());
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("UIOnly"));
	Controller->SetInputMode(FInputModeGameAndUI().SetHideCursorDuringCapture(false));
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameAndUI"));
	Controller->SetInputMode(FInputModeGameOnly());
	EXPECT_EQ(Controller->GetCurrentInputModeDebugString(), TEXT("GameOnly"));
	Controller->bShowMouseCursor = true;
	EXPECT_TRUE(Controller->ShouldShowMouseCursor());
	Controller->AddPitchInput(120.0f);
	// The input changes the control rotation at once, with no tick between. Pitch 0 plus 120 stops
	// at the limit.
	EXPECT_NEAR(Controller->GetControlRotation().Pitch, 89.9, 1e-4) << "pitch is limited";
	Controller->AddYawInput(300.0f);
	// The yaw starts at the player start's 90; 90 + 300 = 390 wraps round to 30.
	EXPECT_NEAR(Controller->GetControlRotation().Yaw, 30.0, 1e-6);
}
