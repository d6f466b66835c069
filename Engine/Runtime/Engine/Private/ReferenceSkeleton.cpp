/*
 * Looks up bones by name and builds the reference pose, while the modifier appends bones. Add
 * accepts a bone only after its parent, and the pose calculation relies on that order.
 */
#include "ReferenceSkeleton.h"

int32 FReferenceSkeleton::FindBoneIndex(const FName& BoneName) const
{
	if (BoneName.IsNone())
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < BoneInfo.Num(); ++Index)
	{
		if (BoneInfo[Index].Name == BoneName)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

TArray<FTransform> FReferenceSkeleton::GetComponentSpaceRefPose() const
{
	TArray<FTransform> Result = BonePose;
	for (int32 Index = 0; Index < Result.Num(); ++Index)
	{
		const int32 Parent = BoneInfo[Index].ParentIndex;
		if (Parent != INDEX_NONE)
		{
			// The parent's entry is already in component space, as parents come first. With plain
			// offsets, a root at X 10 and a child at X 5 put the child at X 15.
			Result[Index] = BonePose[Index] * Result[Parent];
		}
	}
	return Result;
}

bool FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose)
{
	const int32 Count = RefSkeleton.GetNum();
	// The first bone must be the root and each later one needs an existing parent: with 3 bones,
	// indices 0 to 2.
	const bool bParentOk = Count == 0 ? BoneInfo.ParentIndex == INDEX_NONE : BoneInfo.ParentIndex >= 0 && BoneInfo.ParentIndex < Count;
	if (BoneInfo.Name.IsNone() || RefSkeleton.FindBoneIndex(BoneInfo.Name) != INDEX_NONE || !bParentOk)
	{
		return false;
	}
	RefSkeleton.BoneInfo.Add(BoneInfo);
	RefSkeleton.BonePose.Add(BonePose);
	return true;
}
