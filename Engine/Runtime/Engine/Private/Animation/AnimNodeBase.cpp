/*
 * Prepares pose contexts on the bones of a proxy, starting additive ones from the additive
 * identity.
 */
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimInstanceProxy.h"

FPoseContext::FPoseContext(FAnimInstanceProxy* InAnimInstanceProxy, bool bInExpectsAdditivePose)
	: FAnimationBaseContext(InAnimInstanceProxy), bExpectsAdditivePose(bInExpectsAdditivePose)
{
	Pose.SetBoneContainer(InAnimInstanceProxy ? &InAnimInstanceProxy->GetRequiredBones() : nullptr);
	if (bExpectsAdditivePose)
	{
		Pose.ResetToAdditiveIdentity();
	}
}

// Takes over the proxy and the additive flag but not the source's pose. The override can only turn
// additive on: false with an additive source stays additive.
FPoseContext::FPoseContext(const FPoseContext& SourceContext, bool bInOverrideExpectsAdditivePose)
	: FPoseContext(SourceContext.AnimInstanceProxy, bInOverrideExpectsAdditivePose || SourceContext.bExpectsAdditivePose)
{
}

void FPoseContext::ResetToRefPose() { Pose.ResetToRefPose(); }

void FPoseContext::ResetToAdditiveIdentity() { Pose.ResetToAdditiveIdentity(); }
