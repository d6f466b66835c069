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

FPoseContext::FPoseContext(const FPoseContext& SourceContext, bool bInOverrideExpectsAdditivePose)
	: FPoseContext(SourceContext.AnimInstanceProxy, bInOverrideExpectsAdditivePose || SourceContext.bExpectsAdditivePose)
{
}

FPoseContext& FPoseContext::operator=(const FPoseContext& Other)
{
	AnimInstanceProxy = Other.AnimInstanceProxy;
	bExpectsAdditivePose = Other.bExpectsAdditivePose;
	Pose.CopyBonesFrom(Other.Pose);
	return *this;
}

void FPoseContext::ResetToRefPose() { Pose.ResetToRefPose(); }

void FPoseContext::ResetToAdditiveIdentity() { Pose.ResetToAdditiveIdentity(); }
