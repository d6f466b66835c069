// The soldier's movement frame by frame on the test map: speeds, slide, roll, dive, jump, landing
// and footsteps, crouching under a ceiling, and the camera at chosen states.

#include "SoldierTestSupport.h"

namespace
{
class SoldierMovement : public FSoldierTest
{
};

TEST_F(SoldierMovement, WalkAndSprintSpeedsWithTheGroundAcceleration)
{
	Place(0, 0);
	Input->PressKey(EKeys::W);
	// 32 m/s per second at frames of 1/32 s: 1 m/s more each frame, up to walk's 4.
	const double Walking[] = {1.0, 2.0, 3.0, 4.0, 4.0};
	for (double Expected : Walking)
	{
		Run();
		EXPECT_NEAR(Soldier->MoveVelocity.X, Expected, 1e-4);
	}
	Input->PressKey(EKeys::LeftShift);
	Run(8);
	EXPECT_TRUE(Soldier->bSprinting);
	EXPECT_NEAR(Soldier->MoveVelocity.X, 8.0, 1e-4);
	Input->PressKey(EKeys::RightMouseButton);
	Run();
	EXPECT_TRUE(Soldier->bAiming);
	EXPECT_FALSE(Soldier->bSprinting) << "aiming cancels the sprint";
	Input->ReleaseKey(EKeys::RightMouseButton);
	Input->ReleaseKey(EKeys::W);
	Input->PressKey(EKeys::S);
	Run(2);
	EXPECT_FALSE(Soldier->bSprinting) << "no sprint backwards";
	Input->ReleaseKey(EKeys::S);
	Input->ReleaseKey(EKeys::LeftShift);
}

TEST_F(SoldierMovement, LettingGoSlowsOnTheGround)
{
	Place(0, 0);
	Input->PressKey(EKeys::W);
	Run(6);
	Input->ReleaseKey(EKeys::W);
	Run();
	// 4 x (1 - 8/32) = 3, and the step towards 0 is capped at 1: 2.
	EXPECT_NEAR(Soldier->MoveVelocity.X, 2.0, 1e-4);
	Run(3);
	EXPECT_NEAR(Soldier->MoveVelocity.X, 0.0, 1e-4);
}

TEST_F(SoldierMovement, ASlideStartsFromASprintDecaysAndEndsCrouchedOrAtAWall)
{
	Place(0, 0);
	Input->PressKey(EKeys::W);
	Input->PressKey(EKeys::LeftShift);
	Run(10);
	ASSERT_TRUE(Soldier->bSprinting);
	Tap(EKeys::C);
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Slide);
	EXPECT_EQ(Played(TEXT("SFX_Slide")).Num(), 1);
	// 12 m/s, times 1 - 0.9/32 each frame.
	EXPECT_NEAR(HorizontalSpeed(), 12.0 * (1.0 - 0.9 / 32.0), 1e-3);
	Run(32);
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Normal) << "a slide lasts 1 s";
	EXPECT_TRUE(Soldier->bCrouchToggle) << "and ends crouched";

	// Towards the wall: 12 m/s from 0.5 m before the wall stops within a few frames.
	Input->ReleaseKey(EKeys::W);
	Input->ReleaseKey(EKeys::LeftShift);
	Place(1380, 0);
	Input->PressKey(EKeys::W);
	Input->PressKey(EKeys::LeftShift);
	Run(10);
	Soldier->SetActorLocation(FVector(1380, 0, Soldier->GetActorLocation().Z));
	Run();
	ASSERT_TRUE(Soldier->bSprinting);
	Tap(EKeys::C);
	Run(6);
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Normal) << "the wall stops the slide";
	EXPECT_LT(Soldier->GetActorLocation().X, 1480.0 - 34.0 + 1.0);
	Input->ReleaseKey(EKeys::W);
	Input->ReleaseKey(EKeys::LeftShift);
}

TEST_F(SoldierMovement, ARollGoesForwardAndSlowsAlongItsCurve)
{
	Place(0, 0, 90.0f);
	Tap(EKeys::LeftAlt);
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Roll);
	EXPECT_EQ(Played(TEXT("SFX_Roll")).Num(), 1);
	// Speed (max(t / 0.5, 0) x 0.65 + 0.35) x 8 with t the time left after each frame, facing +Y.
	EXPECT_NEAR(Soldier->MoveVelocity.Y, (15.0 / 16.0 * 0.65 + 0.35) * 8.0, 1e-4);
	EXPECT_NEAR(Soldier->MoveVelocity.X, 0.0, 1e-4);
	const struct
	{
		int32 Frames;
		double Speed;
	} Steps[] = {{1, (14.0 / 16.0 * 0.65 + 0.35) * 8.0}, {4, (10.0 / 16.0 * 0.65 + 0.35) * 8.0}, {10, 0.35 * 8.0}};
	for (const auto& Step : Steps)
	{
		Run(Step.Frames);
		EXPECT_NEAR(Soldier->MoveVelocity.Y, Step.Speed, 1e-3) << Step.Frames;
	}
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Normal);
}

TEST_F(SoldierMovement, AZeroRollTimeStaysFinite)
{
	const FString Path = RulesFolder / TEXT("zero.json");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT(R"({"move": {"rollTime": 0, "rollSpeed": 8}})"), *Path));
	Rules = FQIRNRulesData(Path);
	Place(0, 0);
	Tap(EKeys::LeftAlt);
	Run();
	EXPECT_TRUE(FMath::IsFinite(Soldier->MoveVelocity.X));
	EXPECT_TRUE(FMath::IsFinite(Soldier->RollSpin));
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Normal) << "the roll ends on its first frame";
}

TEST_F(SoldierMovement, JumpHeightComesFromTheTuningAndLandingIsHeard)
{
	Place(0, 0);
	const double Floor = Soldier->GetActorLocation().Z;
	Tap(EKeys::SpaceBar);
	EXPECT_EQ(Played(TEXT("SFX_Jump")).Num(), 1);
	double Highest = Floor;
	for (int32 Frame = 0; Frame < 40; ++Frame)
	{
		Run();
		Highest = FMath::Max(Highest, Soldier->GetActorLocation().Z);
	}
	// 4 m/s up against 9.8 m/s^2: about 0.82 m (less by the frame steps).
	EXPECT_NEAR(Highest - Floor, 400.0 * 400.0 / (2.0 * 980.0), 8.0);
	EXPECT_TRUE(Soldier->IsOnGround());
	const TArray<FAudioLogEntry> Landed = Played(TEXT("SFX_Land"));
	ASSERT_EQ(Landed.Num(), 1) << "about 0.8 s in the air";
	EXPECT_NEAR(Landed[0].Volume, 0.8f * 0.4f + 0.4f, 0.03f);

	// A drop of 10 cm is too short to be heard.
	Soldier->SetActorLocation(Soldier->GetActorLocation() + FVector(0, 0, 10));
	Soldier->GetCharacterMovement()->SetMovementMode(MOVE_Falling);
	Run(10);
	EXPECT_EQ(Played(TEXT("SFX_Land")).Num(), 1);
}

TEST_F(SoldierMovement, WalkingOffTheLedgeFalls)
{
	Place(0, 900, 90.0f);
	Input->PressKey(EKeys::W);
	Run(40);
	EXPECT_FALSE(Soldier->IsOnGround());
	EXPECT_LT(Soldier->GetActorLocation().Z, 0.0);
	EXPECT_NEAR(Soldier->MoveVelocity.Y, 4.0, 1e-3) << "the air keeps the speed";
	Input->ReleaseKey(EKeys::W);
}

TEST_F(SoldierMovement, FootstepsFollowTheStride)
{
	Place(0, 0);
	Soldier->MoveVelocity = FVector::ZeroVector;
	Input->PressKey(EKeys::W);
	Run(4);
	FAudioLog::Clear();
	Soldier->StepDistance = 0.0f;
	// 4 m/s for 2 s: 8 m in strides of 1.7 m (every 14 frames of 0.125 m).
	Run(64);
	const TArray<FAudioLogEntry> Steps = Played(TEXT("SFX_Step"));
	EXPECT_EQ(Steps.Num(), 4);
	ASSERT_FALSE(Steps.IsEmpty());
	EXPECT_FLOAT_EQ(Steps[0].Volume, 0.35f * 0.75f);
	Input->ReleaseKey(EKeys::W);
}

TEST_F(SoldierMovement, UnderALowCeilingTheSoldierStaysCrouched)
{
	Place(-600, 0);
	Tap(EKeys::C);
	Run(3);
	ASSERT_TRUE(Soldier->bCrouched);
	Soldier->SetActorLocation(FVector(-1000, 0, Soldier->GetActorLocation().Z));
	Run();
	Tap(EKeys::C);
	Run(3);
	EXPECT_FALSE(Soldier->bCrouchToggle);
	EXPECT_TRUE(Soldier->bCrouched) << "no head room under the ceiling";
	Soldier->SetActorLocation(FVector(-600, 0, Soldier->GetActorLocation().Z));
	Run(3);
	EXPECT_FALSE(Soldier->bCrouched) << "stands where there is room";
}

TEST_F(SoldierMovement, CameraValuesAtChosenStates)
{
	Place(0, 0);
	// Standing: the eyes 1.6 m above the feet.
	EXPECT_NEAR(Soldier->EyeLocation.Z - Soldier->GetFootLocation().Z, 160.0, 0.01);
	EXPECT_FLOAT_EQ(Soldier->CameraFov, 90.0f);

	// Aimed fully (aim-in 0.25 s, 8 frames) the field of view is the gun's 45.
	Input->PressKey(EKeys::RightMouseButton);
	Run(4);
	EXPECT_FLOAT_EQ(Soldier->AdsBlend, 0.5f);
	// Half way: 90 + (45 - 90) x 0.5.
	EXPECT_NEAR(Soldier->CameraFov, 67.5f, 1e-3f);
	Run(4);
	EXPECT_FLOAT_EQ(Soldier->AdsBlend, 1.0f);
	EXPECT_FLOAT_EQ(Soldier->CameraFov, 45.0f);
	EXPECT_EQ(Played(TEXT("SFX_Aim")).Num(), 1);
	Input->ReleaseKey(EKeys::RightMouseButton);
	Run(8);
	EXPECT_FLOAT_EQ(Soldier->AdsBlend, 0.0f) << "aiming out is 1.3 times faster";

	// Fully aimed, the view turns at max(45 / 90, 0.25) of the mouse's speed.
	Soldier->AdsBlend = 1.0f;
	Input->PressKey(EKeys::RightMouseButton);
	const float YawBefore = Soldier->Yaw;
	Input->AddMouseDelta(10.0f, 0.0f);
	Run();
	EXPECT_NEAR(Soldier->Yaw - YawBefore, 0.011f, 1e-6f);
	Input->ReleaseKey(EKeys::RightMouseButton);
	Run(10);

	// Sliding tilts the view towards 0.12 rad.
	Input->PressKey(EKeys::W);
	Input->PressKey(EKeys::LeftShift);
	Run(10);
	Tap(EKeys::C);
	Run(8);
	ASSERT_EQ(Soldier->MoveState, EQIRNMove::Slide);
	EXPECT_GT(Soldier->SlideTilt, 0.08f);
	EXPECT_NEAR(Soldier->ViewRotation.Roll, (Soldier->SlideTilt + Soldier->RollSpin) * 57.295776, 1e-3);
	Input->ReleaseKey(EKeys::W);
	Input->ReleaseKey(EKeys::LeftShift);

	// The camera manager shows the soldier's camera.
	EXPECT_TRUE(Controller->PlayerCameraManager->GetCameraCacheView().Location.Equals(Soldier->EyeLocation, 1e-3));
	EXPECT_FLOAT_EQ(Controller->PlayerCameraManager->GetFOVAngle(), Soldier->CameraFov);
}

TEST_F(SoldierMovement, TheExternalViewShowsItsPlaceAtTheSettingsFieldOfView)
{
	Place(0, 0);
	Soldier->bExternalView = true;
	Soldier->ExternalViewLocation = FVector(100, 200, 300);
	Soldier->ExternalViewRotation = FRotator(-10, 45, 0);
	GQIRNFieldOfView = 100.0f;
	Soldier->AdsBlend = 1.0f;
	Run();
	const FMinimalViewInfo& View = Controller->PlayerCameraManager->GetCameraCacheView();
	EXPECT_TRUE(View.Location.Equals(FVector(100, 200, 300), 1e-6));
	EXPECT_TRUE(View.Rotation.Equals(FRotator(-10, 45, 0), 1e-6));
	EXPECT_FLOAT_EQ(View.FOV, 100.0f);
	EXPECT_NEAR(Soldier->EyeLocation.Z - Soldier->GetFootLocation().Z, 160.0, 0.01) << "the eyes are still computed";
	Soldier->bExternalView = false;
	Run();
	EXPECT_TRUE(Controller->PlayerCameraManager->GetCameraCacheView().Location.Equals(Soldier->EyeLocation, 1e-3));
}

TEST_F(SoldierMovement, TeleportStandsOnTheGroundAndResets)
{
	Soldier->KickPitch = 0.3f;
	Soldier->MoveState = EQIRNMove::Dive;
	Soldier->TeleportTo(FVector(200, 100, 50), 90.0f);
	EXPECT_TRUE(Soldier->bAlive);
	EXPECT_EQ(Soldier->MoveState, EQIRNMove::Normal);
	EXPECT_EQ(Soldier->KickPitch, 0.0f);
	EXPECT_NEAR(Soldier->Yaw, 1.5707964f, 1e-6f);
	// Ground at 0 + 1, then the capsule's half height 90 and 2 more.
	EXPECT_TRUE(Soldier->GetActorLocation().Equals(FVector(200, 100, 93), 1e-6));
	// Nothing below within 3 m: the point itself.
	Soldier->TeleportTo(FVector(0, 5000, 50), 0.0f);
	EXPECT_TRUE(Soldier->GetActorLocation().Equals(FVector(0, 5000, 142), 1e-6));
}

TEST_F(SoldierMovement, RecoilFlinchAndLunge)
{
	Place(0, 0);
	Soldier->AddRecoil(0.1f, 0.0f, 5.0f);
	EXPECT_NEAR(Soldier->Pitch, 0.055f, 1e-6f);
	EXPECT_NEAR(Soldier->KickPitch, 0.045f, 1e-6f);
	EXPECT_EQ(Soldier->KickRecover, 5.0f);
	Run();
	EXPECT_NEAR(Soldier->KickPitch, 0.045f * (1.0f - 2.0f * SoldierFrame * 5.0f), 1e-6f);

	// Flinch: full kick from 40 damage, half from 20 (the random share is the same for both seeds).
	const struct
	{
		float Damage;
		bool bTough;
		float Share;
	} Cases[] = {{40.0f, false, 1.0f}, {80.0f, false, 1.0f}, {20.0f, false, 0.5f}, {40.0f, true, 0.4f}};
	for (const auto& Case : Cases)
	{
		FMath::RandInit(3);
		const float R1 = static_cast<float>(FMath::Rand()) / 32767.0f;
		FMath::RandInit(3);
		Soldier->KickPitch = 0.0f;
		Soldier->ApplyFlinch(Case.Damage, Case.bTough);
		EXPECT_NEAR(Soldier->KickPitch, Case.Share * (0.006f + 0.024f * R1), 1e-6f) << Case.Damage;
	}

	Soldier->StartLunge(FVector(0, 2, 5), 5.0f);
	EXPECT_TRUE(Soldier->LungeVelocity.Equals(FVector(0, 25, 0), 1e-4));
	EXPECT_FLOAT_EQ(Soldier->LungeTime, 0.14f);
	Soldier->StartLunge(FVector::ZeroVector, 5.0f);
	EXPECT_TRUE(Soldier->LungeVelocity.IsZero());
	EXPECT_FLOAT_EQ(Soldier->LungeTime, 0.14f);
}
}
