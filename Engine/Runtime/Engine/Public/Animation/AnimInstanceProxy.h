#pragma once

#include "CoreMinimal.h"
#include "BoneContainer.h"
#include "Animation/AnimNodeBase.h"

class UAnimInstance;
class USkeletalMeshComponent;

// The part of an animation instance that builds its pose. The engine calls PreUpdate on the game
// thread, where the proxy copies what it needs from its instance, then Evaluate, on an animation
// worker thread, where it may read only its own state, its required bones and immutable assets.
struct FAnimInstanceProxy
{
public:
	FAnimInstanceProxy() = default;
	explicit FAnimInstanceProxy(UAnimInstance* Instance) : AnimInstanceObject(Instance) {}
	virtual ~FAnimInstanceProxy() = default;
	FAnimInstanceProxy(const FAnimInstanceProxy&) = delete;
	FAnimInstanceProxy& operator=(const FAnimInstanceProxy&) = delete;

	// The instance; for the game thread only.
	UAnimInstance* GetAnimInstanceObject() const { return AnimInstanceObject; }
	// The bones the pose is evaluated for, copied from the mesh when the instance initialises and
	// when the mesh changes.
	const FBoneContainer& GetRequiredBones() const { return RequiredBones; }

protected:
	friend class UAnimInstance;
	friend class USkeletalMeshComponent;

	virtual void Initialize(UAnimInstance* InAnimInstance);
	// Game thread, before the instance's NativeUpdateAnimation.
	virtual void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds);
	// Any thread. False when the proxy built no pose (the output then takes the reference pose).
	virtual bool Evaluate(FPoseContext& Output);

private:
	UAnimInstance* AnimInstanceObject = nullptr;
	FBoneContainer RequiredBones;
};
