/*
 * Runs the animation of a skinned mesh and answers bone and socket queries from its latest pose. A
 * tick updates the animation instance on the game thread, then launches a job that writes a new
 * pose into the Evaluated buffers. CompleteEvaluation waits for that job and swaps its buffers
 * with the transforms the getters return, so a pose is taken at the next tick or at the first
 * query before it. Code that reads the pose or replaces the mesh or the animation instance has to
 * call CompleteEvaluation first, because the job shares them without a lock.
 */
#include "Components/SkeletalMeshComponent.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimationAsset.h"
#include "Animation/AnimationWorkers.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "GameFramework/Actor.h"

namespace
{
	// Component-space transforms from local ones, parents first.
	void ComposeComponentSpace(const FReferenceSkeleton& Skeleton, const TArray<FTransform>& Local, TArray<FTransform>& OutComponent)
	{
		OutComponent = Local;
		for (int32 Index = 0; Index < OutComponent.Num(); ++Index)
		{
			const int32 Parent = Skeleton.GetParentIndex(Index);
			// A bone builds on its parent's finished transform, so the parent has to stand earlier
			// in the array. With parents -1, 0, 1, bone 2 becomes Local[2] * OutComponent[1],
			// which by then holds Local[1] * Local[0]. A bone without an earlier parent keeps its
			// local transform.
			if (Parent != INDEX_NONE && Parent < Index)
			{
				OutComponent[Index] = Local[Index] * OutComponent[Parent];
			}
		}
	}
}

USkeletalMeshComponent::USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer), VisibilityBasedAnimTickOption(EVisibilityBasedAnimTickOption::AlwaysTickPose)
{
	SetCollisionProfileName(FName(TEXT("CharacterMesh")));
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void USkeletalMeshComponent::SetSkeletalMesh(USkeletalMesh* NewMesh, bool bReinitPose)
{
	// Has to come before the mesh changes: the finished pose is checked against the bone count of
	// the current mesh.
	CompleteEvaluation();
	if (NewMesh == SkeletalMeshAsset)
	{
		return;
	}
	SkeletalMeshAsset = NewMesh;
	// The old pose survives a mesh change only if the caller allows it and the bone count matches.
	// Going from 60 to 70 bones resets it in any case, as indices 60 to 69 would have no
	// transform.
	if (bReinitPose || BoneSpaceTransforms.Num() != GetNumBones())
	{
		ResetToRefPose();
	}
	InitAnim();
}

void USkeletalMeshComponent::SetAnimInstanceClass(UClass* NewClass)
{
	// The job holds a plain pointer to the proxy of the current instance, so it has to end before
	// that instance is let go.
	CompleteEvaluation();
	if (NewClass == AnimClass.Get())
	{
		return;
	}
	AnimClass = NewClass;
	// InitAnim creates an instance just when there is none. Without this step the instance of the
	// old class would stay in use.
	if (AnimScriptInstance)
	{
		AnimScriptInstance->MarkAsGarbage();
		AnimScriptInstance = nullptr;
	}
	InitAnim();
}

void USkeletalMeshComponent::SetAnimationMode(EAnimationMode::Type InAnimationMode, bool bForceInitAnimScriptInstance)
{
	CompleteEvaluation();
	if (InAnimationMode == AnimationMode && !bForceInitAnimScriptInstance)
	{
		return;
	}
	AnimationMode = InAnimationMode;
	if (AnimationMode != EAnimationMode::AnimationBlueprint && AnimScriptInstance)
	{
		AnimScriptInstance->MarkAsGarbage();
		AnimScriptInstance = nullptr;
	}
	InitAnim();
}

// The mode switch comes first and drops a live animation instance; after it the asset and its
// playback flags are recorded.
void USkeletalMeshComponent::PlayAnimation(UAnimationAsset* NewAnimToPlay, bool bLooping)
{
	SetAnimationMode(EAnimationMode::AnimationSingleNode, false);
	PlayedAnimation = NewAnimToPlay;
	AnimationData.AnimToPlay = NewAnimToPlay;
	AnimationData.bSavedLooping = bLooping;
	AnimationData.bSavedPlaying = true;
}

// Called from the setters and from OnRegister. It does nothing until blueprint mode, a mesh, a
// class and registration have come together, so these may be set in any order.
void USkeletalMeshComponent::InitAnim()
{
	if (AnimationMode != EAnimationMode::AnimationBlueprint || !SkeletalMeshAsset || !IsRegistered() || !AnimClass.Get())
	{
		return;
	}
	if (!AnimScriptInstance)
	{
		AnimScriptInstance = NewObject<UAnimInstance>(this, AnimClass.Get(), NAME_None, RF_Transient);
		if (AnimScriptInstance)
		{
			AnimScriptInstance->InitializeAnimation();
		}
		return;
	}
	// An instance that already exists is kept with its state, but its required bones may belong to
	// the previous mesh.
	AnimScriptInstance->RecalcRequiredBones();
}

void USkeletalMeshComponent::ResetToRefPose()
{
	// Without a mesh both arrays become empty, and GetBoneTransform then falls back to the
	// component's own transform.
	if (!SkeletalMeshAsset)
	{
		BoneSpaceTransforms.Reset();
		ComponentSpaceTransforms.Reset();
		return;
	}
	const FReferenceSkeleton& Skeleton = SkeletalMeshAsset->GetRefSkeleton();
	BoneSpaceTransforms = Skeleton.GetRefBonePose();
	ComposeComponentSpace(Skeleton, BoneSpaceTransforms, ComponentSpaceTransforms);
}

// Just one option can stop the pose, and then a visible component whose owner is not hidden still
// ticks. A component without an owner counts as not hidden.
bool USkeletalMeshComponent::ShouldTickPose() const
{
	if (VisibilityBasedAnimTickOption != EVisibilityBasedAnimTickOption::OnlyTickPoseWhenRendered)
	{
		return true;
	}
	const AActor* Owner = GetOwner();
	return IsVisible() && !(Owner && Owner->IsHidden());
}

void USkeletalMeshComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Stands outside the condition, so a job launched in an earlier frame is collected even if the
	// component has been hidden since.
	CompleteEvaluation();
	if (ShouldTickPose())
	{
		TickPose(DeltaTime);
	}
}

void USkeletalMeshComponent::TickPose(float DeltaTime)
{
	// Needed here too for direct callers: a second job would write into the same buffers, and
	// UpdateAnimation must not run beside an evaluation.
	CompleteEvaluation();
	if (!AnimScriptInstance || !SkeletalMeshAsset)
	{
		return;
	}
	AnimScriptInstance->UpdateAnimation(DeltaTime);

	// The evaluation reads only the proxy and immutable assets, and writes only the evaluation
	// buffers, which the game thread takes in CompleteEvaluation.
	FAnimInstanceProxy* Proxy = &AnimScriptInstance->GetProxyOnGameThread<FAnimInstanceProxy>();
	PendingEvaluation = AnimationWorkers::Launch([this, Proxy]() {
		FPoseContext Output(Proxy);
		if (!Proxy->Evaluate(Output))
		{
			Output.ResetToRefPose();
		}
		const FBoneContainer& Bones = Proxy->GetRequiredBones();
		const FReferenceSkeleton& Skeleton = Bones.GetReferenceSkeleton();
		// Starts from the full reference pose because the compact pose may cover fewer bones;
		// those it leaves out keep their reference transform.
		EvaluatedBoneSpace = Skeleton.GetRefBonePose();
		Output.Pose.ForEachBoneIndex([&](FCompactPoseBoneIndex Index) {
			const int32 MeshIndex = Bones.MakeMeshPoseIndex(Index).GetInt();
			if (EvaluatedBoneSpace.IsValidIndex(MeshIndex))
			{
				EvaluatedBoneSpace[MeshIndex] = Output.Pose[Index];
			}
		});
		ComposeComponentSpace(Skeleton, EvaluatedBoneSpace, EvaluatedComponentSpace);
	});
}

// Const, so that the const getters can call it. With no job pending it returns at once, which
// keeps repeated queries cheap.
void USkeletalMeshComponent::CompleteEvaluation() const
{
	if (!PendingEvaluation.valid())
	{
		return;
	}
	PendingEvaluation.get();
	// Counted before the size check below, so a dropped pose counts as well.
	++PoseEvaluationCount;
	// A pose made for another mesh than the current one is dropped.
	if (EvaluatedBoneSpace.Num() == GetNumBones())
	{
		// Swapping avoids a copy. The old arrays become the buffers of the next job, which
		// overwrites both of them completely.
		Swap(BoneSpaceTransforms, EvaluatedBoneSpace);
		Swap(ComponentSpaceTransforms, EvaluatedComponentSpace);
	}
}

int32 USkeletalMeshComponent::GetNumBones() const { return SkeletalMeshAsset ? SkeletalMeshAsset->GetRefSkeleton().GetNum() : 0; }

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const
{
	return SkeletalMeshAsset ? SkeletalMeshAsset->GetRefSkeleton().FindBoneIndex(BoneName) : INDEX_NONE;
}

FName USkeletalMeshComponent::GetBoneName(int32 BoneIndex) const
{
	return SkeletalMeshAsset ? SkeletalMeshAsset->GetRefSkeleton().GetBoneName(BoneIndex) : NAME_None;
}

const TArray<FTransform>& USkeletalMeshComponent::GetBoneSpaceTransforms() const
{
	CompleteEvaluation();
	return BoneSpaceTransforms;
}

const TArray<FTransform>& USkeletalMeshComponent::GetComponentSpaceTransforms() const
{
	CompleteEvaluation();
	return ComponentSpaceTransforms;
}

int32 USkeletalMeshComponent::GetPoseEvaluationCount() const
{
	CompleteEvaluation();
	return PoseEvaluationCount;
}

FTransform USkeletalMeshComponent::GetBoneTransform(int32 BoneIndex) const
{
	const TArray<FTransform>& Bones = GetComponentSpaceTransforms();
	return Bones.IsValidIndex(BoneIndex) ? Bones[BoneIndex] * GetComponentTransform() : GetComponentTransform();
}

// Goes through the socket lookup, so the name may be a socket as well as a bone. A space other
// than WorldSpace is taken as component space.
FVector USkeletalMeshComponent::GetBoneLocation(FName BoneName, EBoneSpaces::Type Space) const
{
	return GetSocketTransform(BoneName, Space == EBoneSpaces::WorldSpace ? RTS_World : RTS_Component).GetLocation();
}

FQuat USkeletalMeshComponent::GetBoneQuaternion(FName BoneName, EBoneSpaces::Type Space) const
{
	return GetSocketTransform(BoneName, Space == EBoneSpaces::WorldSpace ? RTS_World : RTS_Component).GetRotation();
}

bool USkeletalMeshComponent::DoesSocketExist(FName InSocketName) const
{
	return (SkeletalMeshAsset && SkeletalMeshAsset->FindSocket(InSocketName)) || GetBoneIndex(InSocketName) != INDEX_NONE || Super::DoesSocketExist(InSocketName);
}

FTransform USkeletalMeshComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	// Sockets are looked up before bones, so a socket hides a bone of the same name. If neither
	// gives a bone index, the base class answers.
	const USkeletalMeshSocket* Socket = SkeletalMeshAsset ? SkeletalMeshAsset->FindSocket(InSocketName) : nullptr;
	const int32 BoneIndex = GetBoneIndex(Socket ? Socket->BoneName : InSocketName);
	if (BoneIndex == INDEX_NONE)
	{
		return Super::GetSocketTransform(InSocketName, TransformSpace);
	}
	const TArray<FTransform>& Component = GetComponentSpaceTransforms();
	const FTransform SocketLocal = Socket ? Socket->GetSocketLocalTransform() : FTransform::Identity;
	const FTransform InComponent = SocketLocal * Component[BoneIndex];
	switch (TransformSpace)
	{
	case RTS_Component:
		return InComponent;
	case RTS_ParentBoneSpace:
		// The parent of a socket is the bone it sits on, so its local transform is the answer; a
		// bone answers relative to its own parent bone. BoneSpaceTransforms is current here
		// because GetComponentSpaceTransforms has already completed the evaluation.
		return Socket ? SocketLocal : BoneSpaceTransforms[BoneIndex];
	case RTS_Actor:
	{
		const AActor* Owner = GetOwner();
		const FTransform World = InComponent * GetComponentTransform();
		return Owner ? World.GetRelativeTransform(Owner->GetActorTransform()) : World;
	}
	case RTS_World:
	default:
		return InComponent * GetComponentTransform();
	}
}

void USkeletalMeshComponent::OnRegister()
{
	Super::OnRegister();
	InitAnim();
}

void USkeletalMeshComponent::OnUnregister()
{
	// The job captures this component, so it must not still be running when the component is taken
	// down.
	CompleteEvaluation();
	Super::OnUnregister();
}

void USkeletalMeshComponent::BeginDestroy()
{
	CompleteEvaluation();
	Super::BeginDestroy();
}
