#pragma once

#include "CoreMinimal.h"
#include "Components/MeshComponent.h"
#include "SkeletalMeshComponent.generated.h"

namespace EBoneSpaces
{
enum Type : int32
{
	WorldSpace,
	ComponentSpace
};
}

// A skinned mesh; its bones are its sockets (AddSocket names a bone and its reference transform).
UCLASS()
class USkeletalMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	int32 GetNumBones() const { return GetAllSocketNames().Num(); }
	// INDEX_NONE when the mesh has no such bone.
	int32 GetBoneIndex(FName BoneName) const;
	FName GetBoneName(int32 BoneIndex) const;
	FVector GetBoneLocation(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;

	void SetPhysicsBlendWeight(float PhysicsBlendWeight) { BlendWeight = PhysicsBlendWeight; }
	float GetPhysicsBlendWeight() const { return BlendWeight; }

private:
	float BlendWeight = 0.0f;
};
