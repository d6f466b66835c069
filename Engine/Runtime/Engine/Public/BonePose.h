#pragma once

#include "CoreMinimal.h"
#include "BoneContainer.h"

// The local transform (relative to its parent) of every required bone of a bone container, by
// compact index.
class FCompactPose
{
public:
	// Sizes the pose to the container's required bones, in the reference pose.
	void SetBoneContainer(const FBoneContainer* InBoneContainer);
	const FBoneContainer& GetBoneContainer() const { return BoneContainer ? *BoneContainer : EmptyContainer(); }

	int32 GetNumBones() const { return Bones.Num(); }
	bool IsValidIndex(const FCompactPoseBoneIndex& Index) const { return Bones.IsValidIndex(Index.GetInt()); }
	FTransform& operator[](const FCompactPoseBoneIndex& Index) { return Bones[Index.GetInt()]; }
	const FTransform& operator[](const FCompactPoseBoneIndex& Index) const { return Bones[Index.GetInt()]; }
	const TArray<FTransform>& GetBones() const { return Bones; }

	void ResetToRefPose();
	// Identity on every bone, as an additive pose expects.
	void ResetToAdditiveIdentity();

	template<typename FunctionType>
	void ForEachBoneIndex(FunctionType&& Function) const
	{
		for (int32 Index = 0; Index < Bones.Num(); ++Index)
		{
			Function(FCompactPoseBoneIndex(Index));
		}
	}

private:
	static const FBoneContainer& EmptyContainer();

	const FBoneContainer* BoneContainer = nullptr;
	TArray<FTransform> Bones;
};
