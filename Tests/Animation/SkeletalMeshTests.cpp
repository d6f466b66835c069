// Skeletal meshes described as content, their bones and sockets on a component, and the animation
// instance a component makes, updates and evaluates on the animation workers.

#include "TestAnimInstance.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include "Animation/AnimInstance.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/ContentAssetLoader.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "UObject/AssetRegistry.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace
{
	// Bones: spine 100 cm up; hand_r 20 cm above it and 10 cm along +Y, turned 90 degrees and
	// scaled 2; a socket 5 cm along the hand.
	const TCHAR* const MeshText = TEXT(R"({"asset": "SkeletalMesh",
		"bones": [{"name": "root"},
		          {"name": "spine", "parent": "root", "location": [0, 0, 100]},
		          {"name": "hand_r", "parent": "spine", "location": [0, 10, 20], "rotation": [0, 90, 0], "scale": [2, 2, 2]}],
		"sockets": [{"name": "Grip", "bone": "hand_r", "location": [5, 0, 0]}]})");
	// Two bones only, to change the bone count.
	const TCHAR* const SmallMeshText = TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}, {"name": "spine", "parent": "root", "location": [0, 0, 50]}]})");
	// The track's last key is at 1 s although the clip lasts 1.5 s: a clip may run on past its
	// keys.
	const TCHAR* const ClipText = TEXT(R"({"asset": "AnimSequence", "length": 1.5,
		"tracks": [{"bone": "spine", "times": [0, 1], "rotation": [[0, 0, 0], [0, 90, 0]]}]})");

	// Paths have the form package.object, with the file's name on both sides of the dot.
	const TCHAR* const MeshPath = TEXT("/Game/Test/Assets/SK_Test.SK_Test");
	const TCHAR* const SmallMeshPath = TEXT("/Game/Test/Assets/SK_Small.SK_Small");

	// The name serves as file name, asset name and failure message; the text is the file's
	// content.
	struct FDescription
	{
		const char* Name;
		const TCHAR* Text;
	};

	// Each makes no asset.
	const FDescription BrokenDescriptions[] = {
		{"NoBones", TEXT(R"({"asset": "SkeletalMesh", "bones": []})")},
		{"BonesNoArray", TEXT(R"({"asset": "SkeletalMesh", "bones": {"name": "root"}})")},
		{"ParentAfterChild", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})")},
		{"SecondRoot", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}, {"name": "other"}]})")},
		{"RootWithParent", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root", "parent": "root"}]})")},
		{"SameNameInOtherCase", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}, {"name": "ROOT", "parent": "root"}]})")},
		{"ShortLocation", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root", "location": [1, 2]}]})")},
		{"TextInRotation", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root", "rotation": [0, "90", 0]}]})")},
		{"SpacedBoneName", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "left hand"}]})")},
		{"SocketOnNoBone", TEXT(R"({"asset": "SkeletalMesh", "bones": [{"name": "root"}], "sockets": [{"name": "Grip", "bone": "hand"}]})")},
		{"UnknownKind", TEXT(R"({"asset": "Texture2D"})")},
		{"NoKind", TEXT(R"({"bones": [{"name": "root"}]})")},
		{"NotJson", TEXT(R"({"asset": "StaticMesh")")},
		{"ClipWithoutLength", TEXT(R"({"asset": "AnimSequence", "tracks": []})")},
		{"ClipOfNegativeLength", TEXT(R"({"asset": "AnimSequence", "length": -1})")},
		{"ClipTimesGoingBack", TEXT(R"({"asset": "AnimSequence", "length": 1, "tracks": [{"bone": "spine", "times": [1, 0]}]})")},
		{"ClipKeysNotFittingTimes",
			TEXT(R"({"asset": "AnimSequence", "length": 1, "tracks": [{"bone": "spine", "times": [0, 1, 2], "rotation": [[0, 0, 0], [0, 9, 0]]}]})")},
		{"ClipTrackWithoutTimes", TEXT(R"({"asset": "AnimSequence", "length": 1, "tracks": [{"bone": "spine", "rotation": [[0, 0, 0]]}]})")},
	};

	// "SK_Test" becomes "/Game/Test/Assets/SK_Test.SK_Test", the same path as MeshPath.
	FString AssetPath(const FString& Name) { return FString::Printf(TEXT("/Game/Test/Assets/%s.%s"), *Name, *Name); }

	// Puts the good and the broken descriptions side by side in one folder, so a broken file must
	// not keep its neighbours from being registered. The keys are relative to the content folder:
	// "Test/Assets/SK_Test.json" is found as "/Game/Test/Assets/SK_Test". "Spaced Name" has a
	// valid description, so only its file name can keep it out.
	FWorldHarnessOptions AssetOptions()
	{
		FWorldHarnessOptions Options;
		Options.ContentFiles.Add(TEXT("Test/Assets/SK_Test.json"), MeshText);
		Options.ContentFiles.Add(TEXT("Test/Assets/SK_Small.json"), SmallMeshText);
		Options.ContentFiles.Add(TEXT("Test/Assets/A_Turn.json"), ClipText);
		Options.ContentFiles.Add(TEXT("Test/Assets/SM_Crate.json"), TEXT(R"({"asset": "StaticMesh"})"));
		Options.ContentFiles.Add(TEXT("Test/Assets/Spaced Name.json"), TEXT(R"({"asset": "StaticMesh"})"));
		for (const FDescription& Broken : BrokenDescriptions)
		{
			Options.ContentFiles.Add(FString(TEXT("Test/Assets/")) + UTF8_TO_TCHAR(Broken.Name) + TEXT(".json"), Broken.Text);
		}
		return Options;
	}

	// Names the folder whose descriptions are registered at start-up. It has to match the folder
	// in the keys of AssetOptions and in AssetPath.
	const FString AssetIni = TEXT("[ContentAssets]\n+AssetFolders=Test/Assets\n");

	// Gives each test a fresh world with one actor, whose skeletal mesh component "Body" has
	// neither a mesh nor an instance class yet. The tests set these themselves, as the order of
	// the two is part of what they check.
	class SkeletalMeshes : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(Harness.IsOpen());
			// The log is static and outlives each test, so entries left by an earlier one would
			// break the exact comparisons of calls.
			UTestAnimInstance::Log().Entries.clear();
			Actor = Harness.World()->SpawnActor<AActor>(AActor::StaticClass(), FVector(100, 0, 300), FRotator(0, 90, 0));
			ASSERT_NE(Actor, nullptr);
			USceneComponent* Root = NewObject<USceneComponent>(Actor, USceneComponent::StaticClass(), FName(TEXT("Root")));
			Actor->SetRootComponent(Root);
			Actor->AddInstanceComponent(Root);
			Root->RegisterComponent();
			// A plain AActor brings no root component to hold the spawn transform, so it is set
			// again once Root is in place. The world positions expected by the tests build on it.
			Actor->SetActorLocationAndRotation(FVector(100, 0, 300), FRotator(0, 90, 0));
			Mesh = NewObject<USkeletalMeshComponent>(Actor, USkeletalMeshComponent::StaticClass(), FName(TEXT("Body")));
			// SetupAttachment is meant for components that are not registered yet, so it comes
			// before RegisterComponent.
			Mesh->SetupAttachment(Root);
			Actor->AddInstanceComponent(Mesh);
			Mesh->RegisterComponent();
		}

		FWorldHarness Harness{{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), AssetIni, AssetOptions()};
		AActor* Actor = nullptr;
		USkeletalMeshComponent* Mesh = nullptr;
	};
}

TEST(ContentAssets, DescribedAssetsAreRegisteredAtStartUpAndBrokenOnesAreNot)
{
	{
		// The harness lives in a block of its own, so that it is gone, and the engine loop has
		// exited, before the last check of the test.
		FWorldHarness Harness({{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), AssetIni, AssetOptions());
		ASSERT_TRUE(Harness.IsOpen());
		for (const TCHAR* Name : {TEXT("SK_Test"), TEXT("SK_Small"), TEXT("A_Turn"), TEXT("SM_Crate")})
		{
			EXPECT_TRUE(FAssetRegistry::IsRegistered(AssetPath(Name))) << TCHAR_TO_UTF8(Name);
		}
		for (const FDescription& Broken : BrokenDescriptions)
		{
			// The name in the message tells which description was wrongly accepted, and the loop
			// goes on to the others.
			EXPECT_FALSE(FAssetRegistry::IsRegistered(AssetPath(UTF8_TO_TCHAR(Broken.Name)))) << Broken.Name;
		}
		EXPECT_FALSE(FAssetRegistry::IsRegistered(AssetPath(TEXT("Spaced Name"))));
		EXPECT_NE(LoadObject<UStaticMesh>(nullptr, *AssetPath(TEXT("SM_Crate"))), nullptr);
		EXPECT_EQ(LoadObject<USkeletalMesh>(nullptr, *AssetPath(TEXT("SM_Crate"))), nullptr) << "an asset is of its own kind only";

		// A folder must be a plain relative path: a step upwards, a leading, doubled or trailing
		// slash and an empty name each register nothing.
		for (const TCHAR* Folder : {TEXT("../Test/Assets"), TEXT("/Test/Assets"), TEXT("Test//Assets"), TEXT("Test/Assets/"), TEXT("")})
		{
			EXPECT_TRUE(FContentAssetLoader::RegisterFolder(Folder).IsEmpty()) << TCHAR_TO_UTF8(Folder);
		}
	}
	EXPECT_FALSE(FAssetRegistry::IsRegistered(AssetPath(TEXT("SK_Test")))) << "the engine loop's exit unregisters them";
}

// Checks one pose in several spaces, with the numbers worked out from MeshText. The hand is at (0,
// 0, 100) + (0, 10, 20) = (0, 10, 120) in the component. The actor's yaw of 90 turns (x, y) into
// (-y, x), which gives (-10, 0, 120), and its location (100, 0, 300) brings that to (90, 0, 420).
TEST_F(SkeletalMeshes, BonesAndSocketsInWorldComponentAndParentSpace)
{
	USkeletalMesh* Asset = LoadObject<USkeletalMesh>(nullptr, MeshPath);
	ASSERT_NE(Asset, nullptr);
	EXPECT_EQ(Asset->GetRefSkeleton().GetNum(), 3);
	EXPECT_EQ(Mesh->GetBoneIndex(FName(TEXT("hand_r"))), INDEX_NONE) << "no mesh, no bones";
	Mesh->SetSkeletalMesh(Asset);
	EXPECT_EQ(Mesh->GetNumBones(), 3);
	// Bone names are FNames and match in any case; the index is the bone's place in the
	// description, counted from 0.
	EXPECT_EQ(Mesh->GetBoneIndex(FName(TEXT("HAND_R"))), 2);
	EXPECT_EQ(Mesh->GetBoneName(1), FName(TEXT("spine")));
	EXPECT_TRUE(Mesh->DoesSocketExist(FName(TEXT("Grip"))));
	// A bone's name counts as a socket too, which is why hand_r can be passed to
	// GetSocketTransform below.
	EXPECT_TRUE(Mesh->DoesSocketExist(FName(TEXT("spine"))));
	EXPECT_FALSE(Mesh->DoesSocketExist(FName(TEXT("Head"))));

	// The actor turns +Y of the mesh towards -X of the world.
	EXPECT_TRUE(Mesh->GetBoneLocation(FName(TEXT("hand_r")), EBoneSpaces::ComponentSpace).Equals(FVector(0, 10, 120), 1e-9));
	EXPECT_TRUE(Mesh->GetBoneLocation(FName(TEXT("hand_r"))).Equals(FVector(90, 0, 420), 1e-9));
	EXPECT_TRUE(Mesh->GetBoneTransform(2).GetScale3D().Equals(FVector(2, 2, 2), 1e-9));
	// The actor's yaw of 90 and the hand's own 90 add up to 180.
	EXPECT_NEAR(Mesh->GetBoneQuaternion(FName(TEXT("hand_r"))).Rotator().Yaw, 180.0, 1e-9);
	// The socket's (5, 0, 0) is doubled by the hand's scale to (10, 0, 0), turned by its yaw to
	// (0, 10, 0) and added to the hand's (0, 10, 120). In the world, (0, 20, 120) turns into (-20,
	// 0, 120) and moves to (80, 0, 420).
	const FTransform Grip = Mesh->GetSocketTransform(FName(TEXT("Grip")), RTS_Component);
	EXPECT_TRUE(Grip.GetLocation().Equals(FVector(0, 20, 120), 1e-9)) << "5 cm along the hand, scaled by it";
	EXPECT_TRUE(Mesh->GetSocketLocation(FName(TEXT("Grip"))).Equals(FVector(80, 0, 420), 1e-9));
	// Relative to its parent bone a socket keeps its described location, without the bone's scale.
	// For a bone the space is that of the bone above it, so hand_r gives its offset from the
	// spine.
	EXPECT_TRUE(Mesh->GetSocketTransform(FName(TEXT("Grip")), RTS_ParentBoneSpace).GetLocation().Equals(FVector(5, 0, 0), 1e-9));
	EXPECT_TRUE(Mesh->GetSocketTransform(FName(TEXT("hand_r")), RTS_ParentBoneSpace).GetLocation().Equals(FVector(0, 10, 20), 1e-9));
	// Equal to the component space location, because the mesh component sits on the root without
	// an offset.
	EXPECT_TRUE(Mesh->GetSocketTransform(FName(TEXT("hand_r")), RTS_Actor).GetLocation().Equals(FVector(0, 10, 120), 1e-9));

	// Only the location changes and the yaw of 90 stays. The spine lies on the turning axis and
	// does not show it, but the hand does, at (-10, 0, 120).
	Actor->SetActorLocation(FVector(0, 0, 0));
	EXPECT_TRUE(Mesh->GetBoneLocation(FName(TEXT("spine"))).Equals(FVector(0, 0, 100), 1e-9));
	Harness.Tick(3);
	EXPECT_TRUE(Mesh->GetBoneLocation(FName(TEXT("hand_r"))).Equals(FVector(-10, 0, 120), 1e-9)) << "without an instance the reference pose stays";
	EXPECT_EQ(Mesh->GetPoseEvaluationCount(), 0);
}

// Follows one instance through a repeated class, a new mesh and a new class, and uses the call log
// to show when its proxy is made and deleted.
TEST_F(SkeletalMeshes, TheInstanceIsMadeWithAMeshAndKeptForTheSameClass)
{
	// The class is set before the mesh here, so the instance can only appear with SetSkeletalMesh;
	// the tests below do it the other way round.
	Mesh->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	EXPECT_EQ(Mesh->GetAnimInstance(), nullptr) << "no mesh yet";
	Mesh->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, MeshPath));
	UAnimInstance* Instance = Mesh->GetAnimInstance();
	ASSERT_NE(Cast<UTestAnimInstance>(Instance), nullptr);
	EXPECT_EQ(Instance->GetSkelMeshComponent(), Mesh);
	EXPECT_EQ(Instance->GetOwningActor(), Actor);
	EXPECT_EQ(Instance->GetProxyOnGameThread<FTestAnimProxy>().GetRequiredBones().GetCompactPoseNumBones(), 3);

	Mesh->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	EXPECT_EQ(Mesh->GetAnimInstance(), Instance) << "the same class keeps its instance";
	Mesh->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, SmallMeshPath));
	EXPECT_EQ(Mesh->GetAnimInstance(), Instance) << "so does a new mesh";
	// The kept instance must still take on the new skeleton: its proxy goes from 3 required bones
	// to 2.
	EXPECT_EQ(Instance->GetProxyOnGameThread<FTestAnimProxy>().GetRequiredBones().GetCompactPoseNumBones(), 2);

	Mesh->SetAnimInstanceClass(UOtherTestAnimInstance::StaticClass());
	EXPECT_NE(Cast<UOtherTestAnimInstance>(Mesh->GetAnimInstance()), nullptr);
	// The log shows one creation and one initialisation, so neither the repeated class nor the new
	// mesh ran them again. The replaced instance has lost its place on the component but keeps its
	// proxy until garbage collection. UOtherTestAnimInstance writes nothing to this log.
	EXPECT_EQ(UTestAnimInstance::Log().Calls(), (std::vector<std::string>{"CreateAnimInstanceProxy", "NativeInitializeAnimation"}));
	CollectGarbage();
	EXPECT_EQ(UTestAnimInstance::Log().Calls(),
		(std::vector<std::string>{"CreateAnimInstanceProxy", "NativeInitializeAnimation", "DestroyAnimInstanceProxy", "~Proxy"}))
		<< "the replaced instance deletes its proxy through DestroyAnimInstanceProxy";
}

// With Climb at 5, the first tick copies a lift of 0 and then raises the instance's to 5, so the
// spine stays at 100. The second tick copies 5 and evaluates 105. A pose is therefore always one
// climb behind its instance.
TEST_F(SkeletalMeshes, EachPoseTickUpdatesOnTheGameThreadThenEvaluatesWhatPreUpdateCopied)
{
	Mesh->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, MeshPath));
	Mesh->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	UTestAnimInstance* Instance = Cast<UTestAnimInstance>(Mesh->GetAnimInstance());
	ASSERT_NE(Instance, nullptr);
	Instance->Climb = 5.0;
	// With the actor at height 0, the spine's world Z is its height in the component.
	Actor->SetActorLocation(FVector(0, 0, 0));

	Harness.Tick();
	EXPECT_NEAR(Mesh->GetBoneLocation(FName(TEXT("spine"))).Z, 100.0, 1e-9) << "the first update's proxy copied the lift before it grew";
	Harness.Tick();
	// Reading the bone also waits for the evaluation, so the log compared below already holds the
	// second "Evaluate".
	EXPECT_NEAR(Mesh->GetBoneLocation(FName(TEXT("spine"))).Z, 105.0, 1e-9);
	EXPECT_EQ(Mesh->GetPoseEvaluationCount(), 2);
	EXPECT_EQ(UTestAnimInstance::Log().Calls(), (std::vector<std::string>{"CreateAnimInstanceProxy", "NativeInitializeAnimation", "PreUpdate",
													"NativeUpdateAnimation", "Evaluate", "PreUpdate", "NativeUpdateAnimation", "Evaluate"}));
}

// The steps build on each other: each change stays in force for the next, and Evaluations is the
// running total after one more tick. A step that repeats the number before it is one in which the
// pose was not evaluated. In the last step the component is still invisible, so the rise from 3 to
// 4 comes from the changed option alone.
TEST_F(SkeletalMeshes, OnlyTickPoseWhenRenderedTicksVisibleShownMeshesOnly)
{
	Mesh->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, MeshPath));
	Mesh->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	Mesh->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered;
	struct FStep
	{
		const char* What;
		TFunction<void()> Change;
		int32 Evaluations;
	} Steps[] = {
		{"shown", [] {}, 1},
		{"actor hidden", [this] { Actor->SetActorHiddenInGame(true); }, 1},
		{"actor shown again", [this] { Actor->SetActorHiddenInGame(false); }, 2},
		{"component hidden in game", [this] { Mesh->SetHiddenInGame(true); }, 2},
		{"hidden component shown", [this] { Mesh->SetHiddenInGame(false); }, 3},
		{"component invisible", [this] { Mesh->SetVisibility(false); }, 3},
		{"always ticking the pose", [this] { Mesh->VisibilityBasedAnimTickOption = EVisibilityBasedAnimTickOption::AlwaysTickPose; }, 4},
	};
	for (FStep& Step : Steps)
	{
		Step.Change();
		Harness.Tick();
		EXPECT_EQ(Mesh->GetPoseEvaluationCount(), Step.Evaluations) << Step.What;
	}
}

// Holds the evaluation at the proxy's gate to show that the tick does not wait for it, that the
// proxy works from its own copy and that reading a bone does wait. The order matters: gate and
// lift before the tick, the new lift before the gate opens, the bone read last.
TEST_F(SkeletalMeshes, EvaluationRunsOnAWorkerWhileTheGameThreadGoesOnAndIsHandedOverBeforeBonesAreRead)
{
	Mesh->SetSkeletalMesh(LoadObject<USkeletalMesh>(nullptr, MeshPath));
	Mesh->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	UTestAnimInstance* Instance = Cast<UTestAnimInstance>(Mesh->GetAnimInstance());
	ASSERT_NE(Instance, nullptr);
	FTestAnimProxy& Proxy = Instance->GetProxyOnGameThread<FTestAnimProxy>();
	std::promise<void> Open;
	// Evaluate looks at the gate when it starts, so the gate must be in place before the tick that
	// launches it.
	Proxy.Gate = Open.get_future().share();
	// Climb stays 0, so 7 is the value PreUpdate copies in this tick.
	Instance->Lift = 7.0;
	Actor->SetActorLocation(FVector(0, 0, 0));

	// If the tick waited for the evaluation, the gate would time out after 10 s, and bEvaluated
	// would be true and bGateOpened false in the checks below.
	Harness.Tick();
	// The frame is over and the evaluation waits at the gate: the game thread goes on and
	// changes what the instance holds; the proxy works from its copy.
	EXPECT_FALSE(Proxy.bEvaluated);
	// Had Evaluate read the instance, the spine would be at 1100 instead of 100 + 7 = 107.
	Instance->Lift = 1000.0;
	// This has to come before the bone is read: the read waits for the evaluation, which would
	// itself be waiting for the gate until its time ran out.
	Open.set_value();
	EXPECT_NEAR(Mesh->GetBoneLocation(FName(TEXT("spine"))).Z, 107.0, 1e-9) << "reading a bone waits for the pose";
	EXPECT_TRUE(Proxy.bEvaluated);
	EXPECT_TRUE(Proxy.bGateOpened) << "the evaluation was still running when the game thread opened the gate";
	// EvaluatedOn is a plain member written by the worker, so it is read only after the bone read
	// has waited for the evaluation to end.
	EXPECT_NE(Proxy.EvaluatedOn, std::this_thread::get_id());
	EXPECT_EQ(Mesh->GetPoseEvaluationCount(), 1);
}
