/*
 * Gives the proxy its base behaviour: it remembers its instance, PreUpdate does nothing, and
 * Evaluate returns false with Output untouched.
 */
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimInstance.h"

void FAnimInstanceProxy::Initialize(UAnimInstance* InAnimInstance) { AnimInstanceObject = InAnimInstance; }

void FAnimInstanceProxy::PreUpdate(UAnimInstance* InAnimInstance, float DeltaSeconds) {}

bool FAnimInstanceProxy::Evaluate(FPoseContext& Output) { return false; }
