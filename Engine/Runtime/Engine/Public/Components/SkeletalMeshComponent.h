#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimInstance.h"
#include "Components/MeshComponent.h"
#include "Templates/SubclassOf.h"

#include <future>

#include "SkeletalMeshComponent.generated.h"

class UAnimationAsset;
class USkeletalMesh;

// What poses the bones: an instance of the animation class, or one asset played on its own.
namespace EAnimationMode
{
enum Type : int32
{
	AnimationBlueprint,
	AnimationSingleNode,
	AnimationCustomMode
};
}

// The asset played on its own, as last asked.
struct FSingleAnimationPlayData
{
	UAnimationAsset* AnimToPlay = nullptr;
	bool bSavedLooping = true;
	bool bSavedPlaying = true;
};

namespace EBoneSpaces
{
enum Type : int32
{
	WorldSpace,
	ComponentSpace
};
}

// When a skeletal mesh ticks its pose. Headless, a component is rendered while it is visible, not
// hidden in game and its owner is not hidden.
UENUM()
enum class EVisibilityBasedAnimTickOption : uint8
{
	AlwaysTickPoseAndRefreshBones,
	AlwaysTickPose,
	OnlyTickMontagesWhenNotRendered,
	OnlyTickPoseWhenRendered
};

// A skinned mesh with its bones posed by an animation instance. Each tick (when the tick option
// lets it) the instance is updated on the game thread and its proxy evaluates the pose on an
// animation worker thread while the game thread goes on; the new pose is handed over before any
// bone is read (and before the next tick, a mesh or class change, or unregistering). Without an
// instance the bones keep the reference pose. Sockets are the mesh's sockets and bones, then
// those of a scene component.
UCLASS()
class USkeletalMeshComponent : public UMeshComponent
{
	GENERATED_BODY()

public:
	USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	EVisibilityBasedAnimTickOption VisibilityBasedAnimTickOption;

	// The mesh; its bones take the reference pose when bReinitPose or the bone count changes. An
	// animation instance of the current class is kept and given the new bones.
	void SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose = true);
	USkeletalMesh* GetSkeletalMeshAsset() const { return SkeletalMeshAsset; }

	// Makes an instance of the class once the component has a mesh and is registered (its proxy
	// through CreateAnimInstanceProxy); the class it already has changes nothing.
	void SetAnimInstanceClass(UClass* NewClass);
	UClass* GetAnimClass() const { return AnimClass; }

	// Leaving the blueprint mode releases the class's instance; coming back makes one again.
	void SetAnimationMode(EAnimationMode::Type InAnimationMode, bool bForceInitAnimScriptInstance = true);
	EAnimationMode::Type GetAnimationMode() const { return AnimationMode; }
	// Plays the asset on its own (the single-node mode). Headless, the asset is recorded in
	// AnimationData and the bones keep the reference pose.
	void PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping);
	FSingleAnimationPlayData AnimationData;
	UAnimInstance* GetAnimInstance() const { return AnimScriptInstance; }

	// Whether this frame's tick updates the pose, by the tick option.
	bool ShouldTickPose() const;
	// The instance's update and the pose evaluation, as the tick runs them.
	void TickPose(float DeltaTime);

	int32 GetNumBones() const;
	// INDEX_NONE when the mesh has no such bone.
	int32 GetBoneIndex(FName BoneName) const;
	FName GetBoneName(int32 BoneIndex) const;
	FTransform GetBoneTransform(int32 BoneIndex) const;
	FVector GetBoneLocation(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
	FQuat GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space = EBoneSpaces::WorldSpace) const;
	// Each bone relative to its parent, and in the component's space.
	const TArray<FTransform>& GetBoneSpaceTransforms() const;
	const TArray<FTransform>& GetComponentSpaceTransforms() const;
	// Times the pose was evaluated by an animation instance.
	int32 GetPoseEvaluationCount() const;

	bool DoesSocketExist(FName InSocketName) const override;
	FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;

	void SetPhysicsBlendWeight(float PhysicsBlendWeight) { BlendWeight = PhysicsBlendWeight; }
	float GetPhysicsBlendWeight() const { return BlendWeight; }

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	void BeginDestroy() override;

protected:
	void OnRegister() override;
	void OnUnregister() override;

private:
	// Makes or re-initialises the instance for the current mesh and class.
	void InitAnim();
	void ResetToRefPose();
	// Waits for the pose being evaluated and takes it.
	void CompleteEvaluation() const;

	UPROPERTY()
	TObjectPtr<USkeletalMesh> SkeletalMeshAsset;
	UPROPERTY()
	TSubclassOf<UAnimInstance> AnimClass;
	UPROPERTY()
	TObjectPtr<UAnimInstance> AnimScriptInstance;
	// Keeps AnimationData's asset alive.
	UPROPERTY()
	TObjectPtr<UAnimationAsset> PlayedAnimation;

	float BlendWeight = 0.0f;
	EAnimationMode::Type AnimationMode = EAnimationMode::AnimationBlueprint;

	// The pose the game thread reads, and what a worker thread writes until it is handed over.
	mutable TArray<FTransform> BoneSpaceTransforms;
	mutable TArray<FTransform> ComponentSpaceTransforms;
	mutable int32 PoseEvaluationCount = 0;
	mutable std::future<void> PendingEvaluation;
	mutable TArray<FTransform> EvaluatedBoneSpace;
	mutable TArray<FTransform> EvaluatedComponentSpace;
};
