#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "QIRNPuppetAnim.generated.h"

class UAnimSequence;

// One clip layer of a puppet: the clip playing and the one fading out under it. Clips are
// permanent once found (UQIRNPuppetAnim::FindAnimation), so the plain pointers never dangle.
struct FQIRNPuppetAnimLayer
{
	UAnimSequence* Current = nullptr;
	UAnimSequence* Previous = nullptr;
	float CurrentTime = 0.0f;
	float PreviousTime = 0.0f;
	// Weight of Current against Previous.
	float Alpha = 1.0f;
};

// The animation of a puppet's body, without a graph: each update picks a whole-body clip (the base
// layer) and an upper-body clip by the puppet's state, cross-fades each layer when its clip changes
// and counts the death clip. The puppet writes the inputs.
UCLASS()
class UQIRNPuppetAnim : public UAnimInstance
{
	GENERATED_BODY()

public:
	UQIRNPuppetAnim(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void NativeUpdateAnimation(float DeltaSeconds) override;

	// The clip "/Game/QIRN/V150/Chars/Anims/A_<Name>.A_<Name>", cached by name (without regard to
	// case) for the process and kept loaded; a missing clip is looked for again on every call.
	// Game thread only.
	static UAnimSequence* FindAnimation(const FString& Name);
	// Moves the layer's clips on (looping; the fading clip at rate 1) and its fade.
	static void AdvanceLayer(FQIRNPuppetAnimLayer& Layer, float DeltaSeconds, float PlayRate, float& BlendElapsed, float BlendDuration);

	// Inputs.
	// Ground speed, metres per second.
	float Speed = 0.0f;
	bool bCrouched = false;
	bool bInAir = false;
	bool bAiming = true;
	// The held gun is a long gun.
	bool bRifleStance = false;
	// Radians.
	float AimPitch = 0.0f;
	bool bDead = false;
	// Seconds left of the pistol shot pose.
	float FireTime = 0.0f;

	// Own state.
	FQIRNPuppetAnimLayer BaseLayer;
	FQIRNPuppetAnimLayer UpperLayer;
	// Seconds into the death clip.
	float DeathTime = 0.0f;
	float BaseBlendElapsed = 0.0f;
	float BaseBlendDuration = 0.2f;
	float UpperBlendElapsed = 0.0f;
	float UpperBlendDuration = 0.2f;
	float BasePlayRate = 1.0f;

protected:
	FAnimInstanceProxy* CreateAnimInstanceProxy() override;
	void DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) override;
};

// Builds a puppet's pose: copies the layers on the game thread (PreUpdate), then evaluates on an
// animation worker: the death clip when dead, else the base layer with the upper layer over the
// torso, arm and head bones and the spine turned by the aim pitch.
struct FQIRNPuppetAnimProxy : public FAnimInstanceProxy
{
public:
	FQIRNPuppetAnimProxy() = default;
	explicit FQIRNPuppetAnimProxy(UAnimInstance* Instance) : FAnimInstanceProxy(Instance) {}
	~FQIRNPuppetAnimProxy() override = default;

	// Copies taken in PreUpdate.
	FQIRNPuppetAnimLayer BaseLayer;
	FQIRNPuppetAnimLayer UpperLayer;
	bool bDead = false;
	UAnimSequence* DeathAnimation = nullptr;
	float DeathTime = 0.0f;
	// Spine turn, radians.
	float SpineAim = 0.0f;

	// The bone cache, rebuilt when the number of required bones changes: 1 where the upper layer
	// replaces the bone, the spine bone's pose index and the axis of its turn in its parent's frame.
	TArray<uint8> UpperBodyMask;
	int32 SpineBoneIndex = -1;
	int32 CachedBoneCount = -1;
	FVector SpineAxis = FVector(0.0, 1.0, 0.0);

protected:
	void PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) override;
	bool Evaluate(FPoseContext& Output) override;

private:
	void CacheBones(const FPoseContext& Output);
	static void EvaluateLayer(const FQIRNPuppetAnimLayer& Layer, FPoseContext& Output);
	static void EvaluateAnimation(const UAnimSequence* Clip, float Time, FPoseContext& Output);
};
