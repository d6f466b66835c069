#pragma once

#include "CoreMinimal.h"

// One bone of a reference skeleton: its name and the index of its parent (INDEX_NONE for the root).
struct FMeshBoneInfo
{
	FMeshBoneInfo() = default;
	FMeshBoneInfo(const FName& InName, int32 InParentIndex) : Name(InName), ParentIndex(InParentIndex) {}

	FName Name;
	int32 ParentIndex = INDEX_NONE;
};

// The bones of a mesh in order (every parent before its children) with their reference pose,
// each bone's transform relative to its parent.
class FReferenceSkeleton
{
public:
	int32 GetNum() const { return BoneInfo.Num(); }
	bool IsValidIndex(int32 Index) const { return BoneInfo.IsValidIndex(Index); }
	FName GetBoneName(int32 Index) const { return IsValidIndex(Index) ? BoneInfo[Index].Name : NAME_None; }
	int32 GetParentIndex(int32 Index) const { return IsValidIndex(Index) ? BoneInfo[Index].ParentIndex : INDEX_NONE; }
	// INDEX_NONE when there is no such bone (names compare without case).
	int32 FindBoneIndex(const FName& BoneName) const;
	const TArray<FTransform>& GetRefBonePose() const { return BonePose; }
	// The reference pose of every bone in the mesh's space.
	TArray<FTransform> GetComponentSpaceRefPose() const;

private:
	friend class FReferenceSkeletonModifier;

	TArray<FMeshBoneInfo> BoneInfo;
	TArray<FTransform> BonePose;
};

// Adds bones to a reference skeleton.
class FReferenceSkeletonModifier
{
public:
	explicit FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkeleton) : RefSkeleton(InRefSkeleton) {}

	// False (and nothing added) for a name that is none or already there, or a parent that is not
	// an earlier bone; the first bone is the root and has no parent.
	bool Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose);

private:
	FReferenceSkeleton& RefSkeleton;
};
