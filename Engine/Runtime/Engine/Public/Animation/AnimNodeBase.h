#pragma once

#include "CoreMinimal.h"
#include "BonePose.h"

struct FAnimInstanceProxy;

// What every step of an animation evaluation works for: the proxy whose pose it builds.
struct FAnimationBaseContext
{
	explicit FAnimationBaseContext(FAnimInstanceProxy* InAnimInstanceProxy) : AnimInstanceProxy(InAnimInstanceProxy) {}

	FAnimInstanceProxy* AnimInstanceProxy = nullptr;
};

// A pose being evaluated: the local transforms of the proxy's required bones.
struct FPoseContext : public FAnimationBaseContext
{
	// A pose of the proxy's required bones in the reference pose (the additive identity when
	// bInExpectsAdditivePose).
	explicit FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy, bool bInExpectsAdditivePose = false);
	// A temporary pose for the same proxy and bones.
	FPoseContext(const FPoseContext& SourceContext, bool bInOverrideExpectsAdditivePose = false);
	FPoseContext& operator=(const FPoseContext& Other) = delete;

	void ResetToRefPose();
	void ResetToAdditiveIdentity();
	bool ExpectsAdditivePose() const { return bExpectsAdditivePose; }

	FCompactPose Pose;

private:
	bool bExpectsAdditivePose = false;
};
