/*
 * Constructs the animation asset by handing the initializer to its base.
 */
#include "Animation/AnimationAsset.h"

UAnimationAsset::UAnimationAsset(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
