/*
 * Sizes a pose's bone array to its container and fills it with the reference pose or the additive
 * identity. Setting a container resets the pose at once, so no transforms sized for the former one
 * remain.
 */
#include "BonePose.h"

const FBoneContainer& FCompactPose::EmptyContainer()
{
	static const FBoneContainer Empty;
	return Empty;
}

void FCompactPose::SetBoneContainer(const FBoneContainer* InBoneContainer)
{
	BoneContainer = InBoneContainer;
	ResetToRefPose();
}

void FCompactPose::ResetToRefPose()
{
	const FBoneContainer& Container = GetBoneContainer();
	Bones.SetNum(Container.GetCompactPoseNumBones());
	ForEachBoneIndex([&](FCompactPoseBoneIndex Index) { Bones[Index.GetInt()] = Container.GetRefPoseTransform(Index); });
}

void FCompactPose::ResetToAdditiveIdentity()
{
	Bones.SetNum(GetBoneContainer().GetCompactPoseNumBones());
	for (FTransform& Bone : Bones)
	{
		// Scale is zero rather than one because an additive pose holds scale as a difference.
		Bone = FTransform(FQuat::Identity, FVector::ZeroVector, FVector::ZeroVector);
	}
}
