// The menu backdrop: the room streamed in, the scene built once it shows, and its animation on
// the test clock (frames of half a second, so the lobby's time stays exact).

#include "QIRNLobby.h"
#include "ScriptMembers.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimationAsset.h"
#include "Animation/SkeletalMeshActor.h"
#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/ExponentialHeightFogComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SpotLightComponent.h"
#include "Engine/ExponentialHeightFog.h"
#include "Engine/Level.h"
#include "Engine/LevelStreamingDynamic.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SpotLight.h"
#include "EngineUtils.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

namespace
{
// Half a second has an exact float value, so summing it frame after frame gives exact times and
// the tests can compare Time with EXPECT_EQ: two frames make exactly 1.0.
const float Frame = 0.5f;

// Compares an actor's place within 0.01 on each axis and expects it level. What goes into each
// message, so that a failure inside a loop names its case.
void ExpectPlace(const AActor* Actor, const FVector& Location, double Yaw, const char* What)
{
	// A failed assertion returns from this helper alone: the null actor is not dereferenced here,
	// but the calling test goes on with its next line.
	ASSERT_NE(Actor, nullptr) << What;
	EXPECT_NEAR(Actor->GetActorLocation().X, Location.X, 0.01) << What;
	EXPECT_NEAR(Actor->GetActorLocation().Y, Location.Y, 0.01) << What;
	EXPECT_NEAR(Actor->GetActorLocation().Z, Location.Z, 0.01) << What;
	// The difference is wrapped into the range -180 to 180 before the comparison, because one
	// heading has several values: 180 against an expected -180 differs by 360, which wraps to 0.
	EXPECT_NEAR(FRotator::NormalizeAxis(Actor->GetActorRotation().Yaw - Yaw), 0.0, 0.01) << What;
	EXPECT_NEAR(Actor->GetActorRotation().Pitch, 0.0, 0.01) << What;
}

// Returns the first skeletal mesh attached straight to the figure's body, or null for an unarmed
// figure. The cast skips children of other classes, such as the walker's torch, which hangs on the
// same root mesh.
USkeletalMeshComponent* WeaponOf(const ASkeletalMeshActor* Figure)
{
	for (USceneComponent* Child : Figure->GetSkeletalMeshComponent()->GetAttachChildren())
	{
		if (USkeletalMeshComponent* Weapon = Cast<USkeletalMeshComponent>(Child))
		{
			return Weapon;
		}
	}
	return nullptr;
}
}

// The project's own menu map and room, with a lobby spawned on it.
class Lobby : public ::testing::Test
{
protected:
	Lobby()
	{
		FWorldHarness::FOptions Options;
		Options.Map = TEXT("L_QIRN_Menu");
		Harness = MakeUnique<FWorldHarness>(Options);
	}

	void SetUp() override
	{
		// A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
		// Harness and Actor without checking them again.
		ASSERT_TRUE(Harness->IsOpen());
		EXPECT_FALSE(AQIRNLobby::IsSceneReady(Harness->World())) << "no lobby yet";
		Actor = Harness->World()->SpawnActor<AQIRNLobby>(FVector::ZeroVector, FRotator::ZeroRotator);
		ASSERT_NE(Actor, nullptr);
	}

	// Runs frames until the scene is built (the room loads at the end of the first frame and the
	// second frame builds it, at time 1.0).
	void Build()
	{
		Harness->Tick(2, Frame);
		ASSERT_TRUE(Actor->bSceneBuilt);
		ASSERT_EQ(Actor->SceneBuiltAt, 1.0f);
	}

	TUniquePtr<FWorldHarness> Harness;
	AQIRNLobby* Actor = nullptr;
};

TEST_F(Lobby, SceneIsBuiltOnceTheRoomShowsAndIsReadyOnlyASecondAndAHalfLater)
{
	// The room is requested during the spawn, before a frame has run. The member is looked up by a
	// string, which the compiler can't check.
	ASSERT_NE(ObjectMember<ULevelStreamingDynamic>(Actor, TEXT("Room")), nullptr);
	EXPECT_EQ(Actor->GetRootComponent()->GetName(), TEXT("Root"));
	Harness->Tick(1, Frame);
	EXPECT_TRUE(ObjectMember<ULevelStreamingDynamic>(Actor, TEXT("Room"))->IsLevelVisible());
	EXPECT_FALSE(Actor->bSceneBuilt) << "the room came in at the end of the frame";
	EXPECT_EQ(ObjectMember<ACameraActor>(Actor, TEXT("Camera")), nullptr);
	// One frame has already run, so these two end at time 1.5. The scene was built in the first of
	// them, and Build's check of SceneBuiltAt against 1.0 still holds.
	Build();
	ACameraActor* Camera = ObjectMember<ACameraActor>(Actor, TEXT("Camera"));

	struct FReadyCase
	{
		float Time;
		bool bReady;
	};
	// Built at 1.0, the scene is 1.5 s old at 2.5 and still not ready; the next half-second frame,
	// at 3.0, is the first ready one. Time runs on from row to row, so the rows have to be in
	// rising order.
	const FReadyCase Cases[] = {{1.0f, false}, {2.0f, false}, {2.5f, false}, {3.0f, true}, {6.0f, true}};
	for (const FReadyCase& Case : Cases)
	{
		while (Actor->Time < Case.Time)
		{
			Harness->Tick(1, Frame);
		}
		EXPECT_EQ(AQIRNLobby::IsSceneReady(Actor), Case.bReady) << "at " << Case.Time;
	}
	EXPECT_EQ(ObjectMember<ACameraActor>(Actor, TEXT("Camera")), Camera) << "built once";
	int32 Cameras = 0;
	for (TActorIterator<ACameraActor> It(Harness->World()); It; ++It)
	{
		++Cameras;
	}
	EXPECT_EQ(Cameras, 1);
}

TEST_F(Lobby, SceneHoldsTheGradeTheFogTheLightsTheFiguresAndTheCamera)
{
	Build();
	ASSERT_NE(ObjectMember<APostProcessVolume>(Actor, TEXT("Grade")), nullptr);
	const FPostProcessSettings& Grade = ObjectMember<APostProcessVolume>(Actor, TEXT("Grade"))->Settings;
	EXPECT_TRUE(ObjectMember<APostProcessVolume>(Actor, TEXT("Grade"))->bUnbound);
	// Unreal applies a post-process setting only when its bOverride flag is set, so a right value
	// without its flag would change nothing on screen.
	EXPECT_TRUE(Grade.bOverride_ColorSaturation && Grade.bOverride_ColorGamma && Grade.bOverride_ColorGain && Grade.bOverride_SceneFringeIntensity &&
				Grade.bOverride_BloomIntensity && Grade.bOverride_AutoExposureMinBrightness && Grade.bOverride_AutoExposureMaxBrightness &&
				Grade.bOverride_AutoExposureBias && Grade.bOverride_VignetteIntensity && Grade.bOverride_FilmGrainIntensity);
	EXPECT_NEAR(Grade.ColorSaturation.Z, 0.90, 1e-6);
	EXPECT_NEAR(Grade.ColorGamma.W, 0.97, 1e-6);
	EXPECT_NEAR(Grade.ColorGain.Z, 1.1, 1e-6);
	EXPECT_FLOAT_EQ(Grade.AutoExposureBias, -0.2f);
	EXPECT_FLOAT_EQ(Grade.AutoExposureMaxBrightness, 6.5f);
	EXPECT_FLOAT_EQ(Grade.FilmGrainIntensity, 0.18f);

	ASSERT_NE(ObjectMember<AExponentialHeightFog>(Actor, TEXT("Fog")), nullptr);
	const UExponentialHeightFogComponent* Fog = ObjectMember<AExponentialHeightFog>(Actor, TEXT("Fog"))->GetComponent();
	EXPECT_TRUE(ObjectMember<AExponentialHeightFog>(Actor, TEXT("Fog"))->GetActorLocation().Equals(FVector(0, -8000, 900), 1e-6));
	EXPECT_FLOAT_EQ(Fog->FogDensity, 0.0035f);
	EXPECT_FLOAT_EQ(Fog->FogMaxOpacity, 0.6f);
	EXPECT_TRUE(Fog->bEnableVolumetricFog);
	EXPECT_EQ(Fog->VolumetricFogAlbedo, FColor(210, 220, 255, 255));

	// The key light hangs above the anchor point, 1400 cd of pale blue, kept in sRGB.
	USpotLightComponent* Moon = ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"));
	ASSERT_NE(Moon, nullptr);
	EXPECT_EQ(Moon->GetOwner(), Actor);
	EXPECT_EQ(Moon->GetAttachParent(), Actor->GetRootComponent());
	EXPECT_TRUE(Moon->GetComponentLocation().Equals(FVector(-400, -7650, 2652), 1e-6));
	EXPECT_NEAR(Moon->GetComponentRotation().Pitch, -78.0, 1e-4);
	EXPECT_NEAR(Moon->GetComponentRotation().Yaw, -60.0, 1e-4);
	// Holds for the build frame alone. From the next frame the flicker sets the intensity, and
	// 1400 is that formula's upper limit: 1050 + 98 + 252.
	EXPECT_FLOAT_EQ(Moon->GetIntensity(), 1400.0f);
	EXPECT_EQ(Moon->GetLightColor(), FColor(196, 215, 255, 255));
	EXPECT_EQ(Moon->GetIntensityUnits(), ELightUnits::Candelas);
	EXPECT_FLOAT_EQ(Moon->OuterConeAngle, 26.0f);
	EXPECT_TRUE(Moon->bCastShadows && Moon->bCastVolumetricShadow);

	// Figures face their yaw less 90 (the meshes look along +Y); the guards run the rifle class.
	ASSERT_EQ(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards")).Num(), 2);
	ExpectPlace(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[0], FVector(180, -7360, 1002), -20.0, "first guard");
	ExpectPlace(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[1], FVector(-510, -7300, 1002), 20.0, "second guard");
	for (ASkeletalMeshActor* Guard : MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards")))
	{
		USkeletalMeshComponent* Mesh = Guard->GetSkeletalMeshComponent();
		EXPECT_EQ(Mesh->GetAnimationMode(), EAnimationMode::AnimationBlueprint);
		ASSERT_NE(Mesh->GetAnimInstance(), nullptr);
		EXPECT_EQ(Mesh->GetAnimInstance()->GetClass()->GetName(), TEXT("ABP_TP_Rifle_C"));
		// Keeps the pose and the bones moving while the figure isn't being drawn; otherwise the
		// grip socket, and the rifle on it, could stay at an old pose.
		EXPECT_EQ(Mesh->VisibilityBasedAnimTickOption, EVisibilityBasedAnimTickOption::AlwaysTickPoseAndRefreshBones);
		EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
		USkeletalMeshComponent* Rifle = WeaponOf(Guard);
		ASSERT_NE(Rifle, nullptr);
		EXPECT_EQ(Rifle->GetSkeletalMeshAsset()->GetName(), TEXT("SKM_Rifle"));
		EXPECT_EQ(Rifle->GetAttachSocketName(), FName(TEXT("HandGrip_R")));
		EXPECT_TRUE(Rifle->GetComponentLocation().Equals(Mesh->GetSocketLocation(FName(TEXT("HandGrip_R"))), 1e-6)) << "snapped to the grip";
	}
	EXPECT_EQ(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[0]->GetSkeletalMeshComponent()->GetSkeletalMeshAsset()->GetName(), TEXT("SK_QIRN_RaiderRifleV2"));
	EXPECT_EQ(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[1]->GetSkeletalMeshComponent()->GetSkeletalMeshAsset()->GetName(), TEXT("SK_QIRN_RaiderHeavyV2"));

	// The walker starts at end point A playing its walk loop, the torch in its hand.
	ExpectPlace(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol")), FVector(-760, -7250, 1002), -180.0, "walker");
	USkeletalMeshComponent* Walker = ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol"))->GetSkeletalMeshComponent();
	EXPECT_EQ(Walker->GetAnimationMode(), EAnimationMode::AnimationSingleNode);
	ASSERT_NE(Walker->AnimationData.AnimToPlay, nullptr);
	EXPECT_EQ(Walker->AnimationData.AnimToPlay->GetName(), TEXT("MF_Pistol_Walk_Fwd"));
	EXPECT_TRUE(Walker->AnimationData.bSavedLooping);
	ASSERT_NE(WeaponOf(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol"))), nullptr);
	EXPECT_EQ(WeaponOf(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol")))->GetSkeletalMeshAsset()->GetName(), TEXT("SKM_Pistol"));
	USpotLightComponent* Torch = ObjectMember<USpotLightComponent>(Actor, TEXT("Torch"));
	ASSERT_NE(Torch, nullptr);
	EXPECT_EQ(Torch->GetOwner(), Actor);
	// The lobby owns the torch, but it hangs on the walker and moves with it. Its offset is in the
	// figure's own axes, where 45 along +Y is ahead of the body.
	EXPECT_EQ(Torch->GetAttachParent(), ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol"))->GetRootComponent());
	EXPECT_TRUE(Torch->GetRelativeLocation().Equals(FVector(12, 45, 135), 1e-6));
	EXPECT_FLOAT_EQ(Torch->GetIntensity(), 9000.0f);
	EXPECT_EQ(Torch->GetLightColor(), FColor(255, 243, 223, 255));

	// The camera is the player's view at once, 72 degrees wide, unconstrained.
	ACameraActor* Camera = ObjectMember<ACameraActor>(Actor, TEXT("Camera"));
	ASSERT_NE(Camera, nullptr);
	EXPECT_FLOAT_EQ(Camera->GetCameraComponent()->FieldOfView, 72.0f);
	EXPECT_FALSE(Camera->GetCameraComponent()->bConstrainAspectRatio);
	APlayerController* Player = Harness->World()->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player->GetViewTarget(), Camera);
	const FViewTargetTransitionParams& Blend = Player->PlayerCameraManager->ViewTargetTransition;
	EXPECT_EQ(Blend.BlendTime, 0.0f);
	EXPECT_EQ(Blend.BlendFunction, VTBlend_Cubic);
	EXPECT_EQ(Blend.BlendExp, 2.0f);
	EXPECT_FALSE(Blend.bLockOutgoing);
	// The camera manager takes over the new target's view when it updates, so a frame has to run
	// before its location and angle can be compared.
	Harness->Tick(1, Frame);
	EXPECT_TRUE(Player->PlayerCameraManager->GetCameraLocation().Equals(Camera->GetActorLocation(), 1e-6)) << "the player sees through it";
	EXPECT_FLOAT_EQ(Player->PlayerCameraManager->GetFOVAngle(), 72.0f);
}

// The room's placed lights are cut to 4/5, 5000 to 4000, while the lights made by the lobby keep
// their numbers: a scaled key light would read 1120 and a scaled torch 7200.
TEST_F(Lobby, RoomLightsBecomeMovableAtFourFifthsAndTheLobbysOwnLightsAreNotScaled)
{
	Build();
	int32 RoomLights = 0;
	for (AActor* Placed : ObjectMember<ULevelStreamingDynamic>(Actor, TEXT("Room"))->GetLoadedLevel()->Actors)
	{
		TArray<ULightComponent*> Lights;
		// A level's actor list can hold empty entries. Lights stays empty for one of those, so the
		// loop below doesn't run and Placed isn't dereferenced in its messages.
		if (Placed)
		{
			Placed->GetComponents(Lights);
		}
		for (ULightComponent* Light : Lights)
		{
			++RoomLights;
			EXPECT_EQ(Light->Mobility, EComponentMobility::Movable) << TCHAR_TO_UTF8(*Placed->GetName());
			EXPECT_FLOAT_EQ(Light->Intensity, 4000.0f) << TCHAR_TO_UTF8(*Placed->GetName()) << " authored at 5000";
		}
	}
	// Guards against an empty search: without a count, a room in which no light was found would
	// pass the loop above.
	EXPECT_EQ(RoomLights, 2) << "the room's lamp and door light";
	EXPECT_EQ(ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"))->Mobility, EComponentMobility::Stationary) << "left as made";
	EXPECT_FLOAT_EQ(ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"))->GetIntensity(), 1400.0f);
	EXPECT_FLOAT_EQ(ObjectMember<USpotLightComponent>(Actor, TEXT("Torch"))->GetIntensity(), 9000.0f);
}

// Follows the camera to both sides of its swing, then checks the light once. At 17.5 s, a quarter
// of the 70 s period, the angle is 90 + 24 = 114 degrees; at 53 s it is close to the other end,
// 66.
TEST_F(Lobby, CameraOrbitsTheAnchorAndTheKeyLightFlickers)
{
	Build();
	struct FCameraCase
	{
		float Time;
		FVector Location;
		FRotator Rotation;
	};
	// Hand-worked from the orbit: angle 90 deg + 24 deg sin(2 pi t / 70), radius 1620 + 70 sin(2 pi t / 47),
	// height 1152 + 45 sin(2 pi t / 31), looking 640 above the anchor, then the sway.
	const FCameraCase Cases[] = {
		{1.0f, FVector(-211.164, -6371.818, 1161.058), FRotator(17.139, -99.353, 0.192)},
		{17.5f, FVector(-829.379, -6474.089, 1134.254), FRotator(17.050, -77.684, 0.250)},
		{53.0f, FVector(528.736, -6473.802, 1108.437), FRotator(17.563, -125.781, 0.392)},
	};
	// Worked for 17.5 s: the radius is 1620 + 70 * 0.719 = 1670.3, and from an anchor at (-150,
	// -8000) that gives X -150 - 679.4 = -829.4 and Y -8000 + 1525.9 = -6474.1.
	for (const FCameraCase& Case : Cases)
	{
		while (Actor->Time < Case.Time)
		{
			Harness->Tick(1, Frame);
		}
		const FVector Location = ObjectMember<ACameraActor>(Actor, TEXT("Camera"))->GetActorLocation();
		const FRotator Rotation = ObjectMember<ACameraActor>(Actor, TEXT("Camera"))->GetActorRotation();
		EXPECT_NEAR(Location.X, Case.Location.X, 0.05) << "at " << Case.Time;
		EXPECT_NEAR(Location.Y, Case.Location.Y, 0.05) << "at " << Case.Time;
		EXPECT_NEAR(Location.Z, Case.Location.Z, 0.05) << "at " << Case.Time;
		EXPECT_NEAR(Rotation.Pitch, Case.Rotation.Pitch, 0.01) << "at " << Case.Time;
		EXPECT_NEAR(Rotation.Yaw, Case.Rotation.Yaw, 0.01) << "at " << Case.Time;
		EXPECT_NEAR(Rotation.Roll, Case.Rotation.Roll, 0.01) << "at " << Case.Time;
	}

	// 1050 + 98 sin(0.53 t + 1.3) + 252 sin(0.21 t) after the build frame.
	Harness->Tick(1, Frame);
	// Worked for 53.5 s: 98 sin(29.655) is -96.2 and 252 sin(11.235) is -244.8, so 1050 falls to
	// 708.95, with both waves near their low point.
	EXPECT_NEAR(ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"))->GetIntensity(), 708.95f, 0.05f) << "at 53.5";
}

// Reaching the end starts the turn with the next frame, and walking resumes in the frame after the
// turn is done; time left over in a frame is not carried into the next stage.
TEST_F(Lobby, WalkerCoversItsBeatTurnsAtTheEndAndWalksBack)
{
	Build();
	struct FStep
	{
		// Frames after the build.
		int32 Frame;
		double Y;
		double Yaw;
		const char* What;
	};
	// 75 units a frame along -Y from A (y -7250) to B (y -8700); the figure faces yaw -180 going
	// and 0 coming back, and swings from one to the other over the 1.6 s turn.
	const FStep Steps[] = {
		{1, -7325.0, -180.0, "first step"},
		{10, -8000.0, -180.0, "halfway"},
		{19, -8675.0, -180.0, "one step short"},
		{20, -8700.0, -180.0, "overshoot clamped to B"},
		{21, -8700.0, 138.252, "turning"},
		{22, -8700.0, 56.953, "turning"},
		{23, -8700.0, 2.021, "turning"},
		{24, -8700.0, 0.0, "turned"},
		{25, -8625.0, 0.0, "walking back"},
	};
	int32 Done = 0;
	// The turn is eased with 3x^2 - 2x^3, where x is the time turned over 1.6 s. In frame 21 x is
	// 0.5 / 1.6 = 0.3125, which eases to 0.23193; starting from 180, the same heading as -180,
	// that leaves 180 - 41.748 = 138.252.
	for (const FStep& Step : Steps)
	{
		Harness->Tick(Step.Frame - Done, Frame);
		Done = Step.Frame;
		ExpectPlace(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol")), FVector(-760, Step.Y, 1002), Step.Yaw, Step.What);
	}
	EXPECT_EQ(Actor->PatrolDir, -1.0f);

	// The torch sways in the walker's hand: pitch 3 sin(0.53 t) - 12, yaw 16 sin(0.8 t) + 1.2 sin(7 t) + 90.
	EXPECT_NEAR(ObjectMember<USpotLightComponent>(Actor, TEXT("Torch"))->GetRelativeRotation().Pitch, -9.704, 0.01) << "at 13.5";
	// 25 frames after the build at 1.0 make 13.5 s. There 16 sin(10.8) is -15.7 and 1.2 sin(94.5)
	// is 0.3, which gives 90 - 15.7 + 0.3 = 74.6; the 90 points the beam along the figure's +Y.
	EXPECT_NEAR(ObjectMember<USpotLightComponent>(Actor, TEXT("Torch"))->GetRelativeRotation().Yaw, 74.604, 0.01) << "at 13.5";
}

// One 20 s frame would carry the walker 3000 units at 150 a second, past its beat of 1450, so it
// has to stop at B. The game is paused meanwhile, which shows that the lobby ticks through a
// pause.
TEST_F(Lobby, OneLongFrameClampsTheWalkerToTheEndPointAndPausingStopsNothing)
{
	Build();
	APlayerController* Player = Harness->World()->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	ASSERT_TRUE(Player->SetPause(true));
	ASSERT_TRUE(Harness->World()->IsPaused());
	const float MoonBefore = ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"))->GetIntensity();
	const FVector CameraBefore = ObjectMember<ACameraActor>(Actor, TEXT("Camera"))->GetActorLocation();
	Harness->Tick(1, 20.0f);
	EXPECT_EQ(Actor->Time, 21.0f);
	ExpectPlace(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol")), FVector(-760, -8700, 1002), -180.0, "clamped to B");
	EXPECT_EQ(Actor->PatrolAlpha, 1.0f);
	// The turn is still whole: the rest of the long frame is not spent on it, so the figure keeps
	// facing -180.
	EXPECT_EQ(Actor->TurnTimer, 1.6f);
	EXPECT_NE(ObjectMember<USpotLightComponent>(Actor, TEXT("Moon"))->GetIntensity(), MoonBefore);
	EXPECT_FALSE(ObjectMember<ACameraActor>(Actor, TEXT("Camera"))->GetActorLocation().Equals(CameraBefore, 1.0));
}

// A project of its own: a room whose figures' bodies are partly missing, or no room at all.
TEST(LobbyContent, MissingBodiesSpawnNoFigureAndAMissingRoomNoScene)
{
	const FString Room = TEXT(R"({"actors": [{"class": "/Script/Engine.PointLight", "name": "Lamp", "location": [0, 0, 300]}]})");
	// Only the second guard's body, without its weapon or animation class.
	const FString Body = TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}, {"name": "hand_r", "parent": "root", "location": [0, 0, 120]}]})");
	FWorldHarness::FOptions Options;
	Options.ContentFiles.Add(TEXT("QIRN/FPS/Characters/V2/SK_QIRN_RaiderHeavyV2.json"), Body);
	{
		FWorldHarness Harness({{TEXT("L_Menu"), FWorldHarness::SimpleMap()}, {TEXT("L_QIRN_LobbyRoom"), Room}}, TEXT("L_Menu"),
			TEXT("[ContentAssets]\n+AssetFolders=QIRN/FPS/Characters/V2\n"), Options);
		ASSERT_TRUE(Harness.IsOpen());
		AQIRNLobby* Actor = Harness.World()->SpawnActor<AQIRNLobby>(FVector::ZeroVector, FRotator::ZeroRotator);
		Harness.Tick(2, Frame);
		ASSERT_TRUE(Actor->bSceneBuilt);
		// The missing first guard leaves no empty slot: the second guard moves up to index 0 but
		// keeps its own place in the room.
		ASSERT_EQ(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards")).Num(), 1);
		ExpectPlace(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[0], FVector(-510, -7300, 1002), 20.0, "second guard");
		USkeletalMeshComponent* Mesh = MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[0]->GetSkeletalMeshComponent();
		EXPECT_EQ(WeaponOf(MemberRef<TArray<TObjectPtr<ASkeletalMeshActor>>>(Actor, TEXT("Guards"))[0]), nullptr);
		EXPECT_EQ(Mesh->GetAnimInstance(), nullptr);
		EXPECT_EQ(ObjectMember<ASkeletalMeshActor>(Actor, TEXT("Patrol")), nullptr);
		EXPECT_EQ(ObjectMember<USpotLightComponent>(Actor, TEXT("Torch")), nullptr) << "no walker, no torch";
		EXPECT_NE(ObjectMember<ACameraActor>(Actor, TEXT("Camera")), nullptr);
		// Two frames and four more reach time 3.0, the first at which a scene built at 1.0 is
		// ready; the absent figures don't hold it back.
		Harness.Tick(4, Frame);
		EXPECT_TRUE(AQIRNLobby::IsSceneReady(Actor));
	}
	{
		FWorldHarness Harness({{TEXT("L_Menu"), FWorldHarness::SimpleMap()}}, TEXT("L_Menu"));
		ASSERT_TRUE(Harness.IsOpen());
		AQIRNLobby* Actor = Harness.World()->SpawnActor<AQIRNLobby>(FVector::ZeroVector, FRotator::ZeroRotator);
		EXPECT_EQ(ObjectMember<ULevelStreamingDynamic>(Actor, TEXT("Room")), nullptr);
		// Ten frames make 5 s, well past the 3.0 at which a lobby with its room would be ready.
		Harness.Tick(10, Frame);
		EXPECT_FALSE(Actor->bSceneBuilt);
		EXPECT_EQ(ObjectMember<ACameraActor>(Actor, TEXT("Camera")), nullptr);
		EXPECT_FALSE(AQIRNLobby::IsSceneReady(Actor)) << "the menu stays over an empty world";
	}
}
