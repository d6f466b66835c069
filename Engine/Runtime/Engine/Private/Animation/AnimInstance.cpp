/*
 * Ties an animation instance to its skeletal mesh component and to a proxy that it owns. The proxy
 * is created on first use by GetProxy, receives the bones to evaluate from RecalcRequiredBones,
 * and is destroyed in BeginDestroy. InitializeAnimation sets up proxy and bones before the native
 * hook, so the hook can rely on both.
 */
#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"

UAnimInstance::UAnimInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

USkeletalMeshComponent* UAnimInstance::GetSkelMeshComponent() const { return Cast<USkeletalMeshComponent>(GetOuter()); }

AActor* UAnimInstance::GetOwningActor() const
{
	const USkeletalMeshComponent* Component = GetSkelMeshComponent();
	return Component ? Component->GetOwner() : nullptr;
}

FAnimInstanceProxy& UAnimInstance::GetProxy()
{
	if (!AnimInstanceProxy)
	{
		AnimInstanceProxy = CreateAnimInstanceProxy();
		AnimInstanceProxy->Initialize(this);
	}
	return *AnimInstanceProxy;
}

void UAnimInstance::InitializeAnimation()
{
	GetProxy();
	RecalcRequiredBones();
	NativeInitializeAnimation();
}

void UAnimInstance::RecalcRequiredBones()
{
	FAnimInstanceProxy& Proxy = GetProxy();
	const USkeletalMeshComponent* Component = GetSkelMeshComponent();
	const USkeletalMesh* Mesh = Component ? Component->GetSkeletalMeshAsset() : nullptr;
	if (!Mesh)
	{
		// Without a mesh the old bones are dropped, so that none refer to a former skeleton.
		Proxy.RequiredBones = FBoneContainer();
		return;
	}
	TArray<FBoneIndexType> Required;
	// Every bone is required, in skeleton order: three bones give 0, 1, 2.
	for (int32 Index = 0; Index < Mesh->GetRefSkeleton().GetNum(); ++Index)
	{
		Required.Add(static_cast<FBoneIndexType>(Index));
	}
	Proxy.RequiredBones = FBoneContainer(Required, Mesh->GetRefSkeleton());
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion)
{
	// The proxy's PreUpdate runs before the native update of the same frame.
	GetProxy().PreUpdate(this, DeltaSeconds);
	NativeUpdateAnimation(DeltaSeconds);
}

FAnimInstanceProxy* UAnimInstance::CreateAnimInstanceProxy() { return new FAnimInstanceProxy(this); }

void UAnimInstance::DestroyAnimInstanceProxy(FAnimInstanceProxy* InProxy) { delete InProxy; }

void UAnimInstance::BeginDestroy()
{
	if (AnimInstanceProxy)
	{
		DestroyAnimInstanceProxy(AnimInstanceProxy);
		// Cleared so that a second pass cannot delete the proxy twice.
		AnimInstanceProxy = nullptr;
	}
	Super::BeginDestroy();
}
