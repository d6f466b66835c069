#include "Components/SkeletalMeshComponent.h"

USkeletalMeshComponent::USkeletalMeshComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	SetCollisionProfileName(FName(TEXT("CharacterMesh")));
}

int32 USkeletalMeshComponent::GetBoneIndex(FName BoneName) const { return GetAllSocketNames().IndexOfByKey(BoneName); }

FName USkeletalMeshComponent::GetBoneName(int32 BoneIndex) const
{
	const TArray<FName> Names = GetAllSocketNames();
	return Names.IsValidIndex(BoneIndex) ? Names[BoneIndex] : NAME_None;
}

FVector USkeletalMeshComponent::GetBoneLocation(FName BoneName, EBoneSpaces::Type Space) const
{
	return GetSocketTransform(BoneName, Space == EBoneSpaces::WorldSpace ? RTS_World : RTS_Component).GetLocation();
}
