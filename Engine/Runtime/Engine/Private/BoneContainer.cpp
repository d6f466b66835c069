/*
 * Numbers the required bones of a skeleton compactly from zero and translates between that
 * numbering and mesh bone indices. The constructor has to fill BoneIndices before it works out
 * CompactParents, because the parent search goes through MakeCompactPoseIndex, which reads
 * BoneIndices. Lookups outside the range answer INDEX_NONE, or the identity transform for a
 * reference pose.
 */
#include "BoneContainer.h"

FBoneContainer::FBoneContainer(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, const FReferenceSkeleton& InRefSkeleton)
	: RefSkeleton(InRefSkeleton)
{
	for (const FBoneIndexType MeshIndex : InRequiredBoneIndexArray)
	{
		// Keeps valid, strictly rising indices only, so an input of 0, 2, 2, 1, 5 becomes 0, 2, 5.
		if (RefSkeleton.IsValidIndex(MeshIndex) && (BoneIndices.Num() == 0 || MeshIndex > BoneIndices.Last()))
		{
			BoneIndices.Add(MeshIndex);
		}
	}
	for (int32 Compact = 0; Compact < BoneIndices.Num(); ++Compact)
	{
		int32 Parent = RefSkeleton.GetParentIndex(BoneIndices[Compact]);
		// A parent that is not required passes the bone to the nearest required ancestor.
		int32 CompactParent = INDEX_NONE;
		// With bones 0, 2, 5 required and the chain 5, 3, 2, bone 3 is not found and bone 2
		// answers compact index 1. A bone with no required ancestor keeps INDEX_NONE.
		while (Parent != INDEX_NONE && CompactParent == INDEX_NONE)
		{
			CompactParent = MakeCompactPoseIndex(FMeshPoseBoneIndex(Parent)).GetInt();
			Parent = RefSkeleton.GetParentIndex(Parent);
		}
		CompactParents.Add(CompactParent);
	}
}

FMeshPoseBoneIndex FBoneContainer::MakeMeshPoseIndex(const FCompactPoseBoneIndex& Index) const
{
	return FMeshPoseBoneIndex(BoneIndices.IsValidIndex(Index.GetInt()) ? BoneIndices[Index.GetInt()] : INDEX_NONE);
}

FCompactPoseBoneIndex FBoneContainer::MakeCompactPoseIndex(const FMeshPoseBoneIndex& Index) const
{
	for (int32 Compact = 0; Compact < BoneIndices.Num(); ++Compact)
	{
		if (BoneIndices[Compact] == Index.GetInt())
		{
			return FCompactPoseBoneIndex(Compact);
		}
	}
	return FCompactPoseBoneIndex(INDEX_NONE);
}

FCompactPoseBoneIndex FBoneContainer::GetParentBoneIndex(const FCompactPoseBoneIndex& Index) const
{
	return FCompactPoseBoneIndex(CompactParents.IsValidIndex(Index.GetInt()) ? CompactParents[Index.GetInt()] : INDEX_NONE);
}

const FTransform& FBoneContainer::GetRefPoseTransform(const FCompactPoseBoneIndex& Index) const
{
	const FMeshPoseBoneIndex MeshIndex = MakeMeshPoseIndex(Index);
	return MeshIndex.IsValid() ? RefSkeleton.GetRefBonePose()[MeshIndex.GetInt()] : FTransform::Identity;
}
