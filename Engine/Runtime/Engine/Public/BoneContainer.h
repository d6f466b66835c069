#pragma once

#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"

typedef uint16 FBoneIndexType;

// A bone's index in a compact pose (the required bones, in order).
struct FCompactPoseBoneIndex
{
	explicit FCompactPoseBoneIndex(int32 InIndex) : Index(InIndex) {}
	int32 GetInt() const { return Index; }
	bool IsValid() const { return Index != INDEX_NONE; }

private:
	int32 Index;
};

// A bone's index in the mesh's reference skeleton.
struct FMeshPoseBoneIndex
{
	explicit FMeshPoseBoneIndex(int32 InIndex) : Index(InIndex) {}
	int32 GetInt() const { return Index; }
	bool IsValid() const { return Index != INDEX_NONE; }

private:
	int32 Index;
};

// The bones a pose is evaluated for: required bones of a reference skeleton (mesh indices in
// ascending order, every parent before its children). It keeps its own copy of the skeleton, so
// it can be read off the game thread while the mesh changes.
class FBoneContainer
{
public:
	FBoneContainer() = default;
	// Indices outside the skeleton are dropped.
	FBoneContainer(const TArray<FBoneIndexType>& InRequiredBoneIndexArray, const FReferenceSkeleton& InRefSkeleton);

	bool IsValid() const { return BoneIndices.Num() > 0; }
	// Bones of the reference skeleton.
	int32 GetNumBones() const { return RefSkeleton.GetNum(); }
	int32 GetCompactPoseNumBones() const { return BoneIndices.Num(); }
	const TArray<FBoneIndexType>& GetBoneIndicesArray() const { return BoneIndices; }
	const FReferenceSkeleton& GetReferenceSkeleton() const { return RefSkeleton; }

	FMeshPoseBoneIndex MakeMeshPoseIndex(const FCompactPoseBoneIndex& Index) const;
	// INDEX_NONE when the bone is not required.
	FCompactPoseBoneIndex MakeCompactPoseIndex(const FMeshPoseBoneIndex& Index) const;
	// INDEX_NONE for the root.
	FCompactPoseBoneIndex GetParentBoneIndex(const FCompactPoseBoneIndex& Index) const;
	const FTransform& GetRefPoseTransform(const FCompactPoseBoneIndex& Index) const;

private:
	FReferenceSkeleton RefSkeleton;
	TArray<FBoneIndexType> BoneIndices;
	// Per compact bone: its compact parent.
	TArray<int32> CompactParents;
};
