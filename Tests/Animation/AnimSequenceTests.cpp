// Clips sampled at a time from their keys into the required bones of a skeleton.

#include "Animation/AnimSequence.h"
#include "BoneContainer.h"
#include "BonePose.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// root, then "arm" 10 cm up with a reference roll of 20 degrees, then "hand" 5 cm along it.
	FReferenceSkeleton MakeSkeleton()
	{
		FReferenceSkeleton Skeleton;
		FReferenceSkeletonModifier Modifier(Skeleton);
		// The second argument of FMeshBoneInfo is the parent's index, which is the parent's place
		// in the order of these calls: root is 0, arm 1, hand 2.
		Modifier.Add(FMeshBoneInfo(FName(TEXT("root")), INDEX_NONE), FTransform::Identity);
		Modifier.Add(FMeshBoneInfo(FName(TEXT("arm")), 0), FTransform(FRotator(0, 0, 20), FVector(0, 0, 10)));
		// The reference scale of 2 differs from both 1 and the clip's key of 3, so a sampled hand
		// scale of 3 can only mean that the key replaced the reference; multiplying the two would
		// give 6.
		Modifier.Add(FMeshBoneInfo(FName(TEXT("hand")), 1), FTransform(FRotator::ZeroRotator, FVector(5, 0, 0), FVector(2, 2, 2)));
		return Skeleton;
	}

	// Builds a 2 second clip of three tracks, each leaving out some channels, so that one sample
	// shows both keyed channels and those falling back to the reference pose. The clip belongs to
	// the transient package.
	UAnimSequence* MakeClip()
	{
		FAnimBoneTrack Arm;
		// Upper case on purpose: the skeleton's bone is "arm", and the track still finds it
		// because FName comparison ignores case.
		Arm.BoneName = FName(TEXT("ARM"));
		Arm.KeyTimes = {0.0f, 1.0f, 2.0f};
		Arm.PosKeys = {FVector(0, 0, 10), FVector(0, 0, 20), FVector(10, 0, 20)};
		Arm.RotKeys = {FRotator(0, 0, 0).Quaternion(), FRotator(0, 90, 0).Quaternion(), FRotator(0, 90, 0).Quaternion()};
		FAnimBoneTrack Hand;
		Hand.BoneName = FName(TEXT("hand"));
		Hand.KeyTimes = {0.5f};
		Hand.ScaleKeys = {FVector(3, 3, 3)};
		FAnimBoneTrack Broken;
		Broken.BoneName = FName(TEXT("root"));
		Broken.KeyTimes = {0.0f, 1.0f};
		// Three locations for two times: this mismatch makes Build drop the track. Its values are
		// all non-zero, so the root would visibly leave the identity if the track were sampled.
		Broken.PosKeys = {FVector(1, 1, 1), FVector(2, 2, 2), FVector(3, 3, 3)};
		UAnimSequence* Clip = NewObject<UAnimSequence>(GetTransientPackage());
		Clip->Build(2.0f, {Arm, Hand, Broken});
		return Clip;
	}

	// The arm's expected pose at one time. Root and hand are expected to be the same at every
	// time, so they need no fields here.
	struct FSample
	{
		double Time;
		FVector ArmLocation;
		double ArmYaw;
	};

	// Times before the first key and after the last take the end key's values. Between keys, 0.5
	// lies halfway from Z 10 to 20 and from yaw 0 to 90, giving 15 and 45; at 1.5 only X still
	// changes, from 0 to 10, giving 5.
	const FSample Samples[] = {
		{-1.0, FVector(0, 0, 10), 0.0},
		{0.0, FVector(0, 0, 10), 0.0},
		{0.5, FVector(0, 0, 15), 45.0},
		{1.0, FVector(0, 0, 20), 90.0},
		{1.5, FVector(5, 0, 20), 90.0},
		{2.0, FVector(10, 0, 20), 90.0},
		{7.0, FVector(10, 0, 20), 90.0},
	};
}

TEST(AnimSequence, SamplesKeysLinearlyAndHoldsTheEndsWhileUntrackedChannelsKeepTheReferencePose)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	const FBoneContainer Bones({0, 1, 2}, Skeleton);
	UAnimSequence* Clip = MakeClip();
	EXPECT_EQ(Clip->GetPlayLength(), 2.0f);
	ASSERT_EQ(Clip->GetBoneTracks().Num(), 2) << "a track whose keys do not fit its times is dropped";

	for (const FSample& Sample : Samples)
	{
		FCompactPose Pose;
		Pose.SetBoneContainer(&Bones);
		FAnimationPoseData Data(Pose);
		Clip->GetAnimationPose(Data, FAnimExtractContext(Sample.Time));
		ASSERT_EQ(Pose.GetNumBones(), 3);
		const FTransform& Root = Pose[FCompactPoseBoneIndex(0)];
		const FTransform& Arm = Pose[FCompactPoseBoneIndex(1)];
		const FTransform& Hand = Pose[FCompactPoseBoneIndex(2)];
		EXPECT_TRUE(Root.Equals(FTransform::Identity)) << Sample.Time;
		EXPECT_TRUE(Arm.GetTranslation().Equals(Sample.ArmLocation, 1e-4)) << Sample.Time;
		EXPECT_NEAR(Arm.Rotator().Yaw, Sample.ArmYaw, 1e-3) << Sample.Time;
		EXPECT_NEAR(Arm.Rotator().Roll, 0.0, 1e-3) << "the track's rotation replaces the reference roll";
		EXPECT_TRUE(Arm.GetScale3D().Equals(FVector(1, 1, 1))) << "no scale keys: the reference scale";
		EXPECT_TRUE(Hand.GetTranslation().Equals(FVector(5, 0, 0))) << "no location keys: the reference location";
		EXPECT_TRUE(Hand.GetScale3D().Equals(FVector(3, 3, 3))) << "one key holds for every time";
	}
}

TEST(AnimSequence, RequiredBonesAreSampledByNameAndAPoseWithoutTheBoneIsLeftAlone)
{
	const FReferenceSkeleton Skeleton = MakeSkeleton();
	// The arm, mesh bone 1, is left out, so the hand is mesh bone 2 but compact bone 1. The clip
	// still has an arm track, which finds no bone in this pose.
	const FBoneContainer Bones({0, 2}, Skeleton);
	EXPECT_EQ(Bones.GetCompactPoseNumBones(), 2);
	EXPECT_EQ(Bones.GetNumBones(), 3);
	EXPECT_EQ(Bones.GetParentBoneIndex(FCompactPoseBoneIndex(1)).GetInt(), 0) << "the hand hangs from the nearest required ancestor";
	EXPECT_EQ(Bones.MakeMeshPoseIndex(FCompactPoseBoneIndex(1)).GetInt(), 2);
	EXPECT_EQ(Bones.MakeCompactPoseIndex(FMeshPoseBoneIndex(1)).GetInt(), INDEX_NONE);

	FCompactPose Pose;
	Pose.SetBoneContainer(&Bones);
	FAnimationPoseData Data(Pose);
	MakeClip()->GetAnimationPose(Data, FAnimExtractContext(1.0));
	EXPECT_TRUE(Pose[FCompactPoseBoneIndex(1)].GetScale3D().Equals(FVector(3, 3, 3)));

	// The additive identity has scale zero, not one, because an additive scale is a difference
	// that is added on.
	Pose.ResetToAdditiveIdentity();
	EXPECT_TRUE(Pose[FCompactPoseBoneIndex(1)].Equals(FTransform(FQuat::Identity, FVector::ZeroVector, FVector::ZeroVector)));
}

// A refused Add must take no index: after four refusals and three successes the bones are still
// numbered 0 to 2, and the later parent indices rely on that.
TEST(ReferenceSkeleton, BonesComeAfterTheirParentsWithUniqueNames)
{
	FReferenceSkeleton Skeleton;
	FReferenceSkeletonModifier Modifier(Skeleton);
	EXPECT_FALSE(Modifier.Add(FMeshBoneInfo(FName(TEXT("root")), 0), FTransform::Identity)) << "the root has no parent";
	EXPECT_TRUE(Modifier.Add(FMeshBoneInfo(FName(TEXT("root")), INDEX_NONE), FTransform::Identity));
	EXPECT_FALSE(Modifier.Add(FMeshBoneInfo(FName(TEXT("ROOT")), 0), FTransform::Identity)) << "names ignore case";
	EXPECT_FALSE(Modifier.Add(FMeshBoneInfo(FName(TEXT("arm")), 1), FTransform::Identity)) << "the parent comes first";
	EXPECT_FALSE(Modifier.Add(FMeshBoneInfo(FName(TEXT("arm")), INDEX_NONE), FTransform::Identity)) << "one root";
	EXPECT_TRUE(Modifier.Add(FMeshBoneInfo(FName(TEXT("arm")), 0), FTransform(FRotator(0, 90, 0), FVector(0, 0, 10))));
	EXPECT_TRUE(Modifier.Add(FMeshBoneInfo(FName(TEXT("hand")), 1), FTransform(FRotator::ZeroRotator, FVector(5, 0, 0))));
	EXPECT_EQ(Skeleton.GetNum(), 3);
	EXPECT_EQ(Skeleton.FindBoneIndex(FName(TEXT("HAND"))), 2);
	EXPECT_EQ(Skeleton.FindBoneIndex(FName(TEXT("foot"))), INDEX_NONE);
	const TArray<FTransform> Component = Skeleton.GetComponentSpaceRefPose();
	// The arm's yaw of 90 degrees turns the hand's offset (5, 0, 0) into (0, 5, 0); adding the
	// arm's own (0, 0, 10) gives (0, 5, 10).
	EXPECT_TRUE(Component[2].GetTranslation().Equals(FVector(0, 5, 10), 1e-9)) << "5 cm along the arm turned by 90 degrees";
}
