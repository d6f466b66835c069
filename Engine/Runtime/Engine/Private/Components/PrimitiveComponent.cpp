/*
 * Gives primitives their collision settings from a table of named profiles and keeps the list of
 * actors they ignore when moving. SetCollisionProfileName copies the matching row into the
 * component's own fields, so later changes to those fields do not touch the table. The base shape
 * is a default FCollisionShape, which shape components replace with their own.
 */
#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

namespace
{
// One named preset: a response for all channels plus the exceptions to it.
struct FCollisionProfile
{
	const TCHAR* Name;
	ECollisionEnabled::Type Enabled;
	ECollisionChannel ObjectType;
	ECollisionResponse Default;
	// Channels answered differently from Default.
	TArray<TPair<ECollisionChannel, ECollisionResponse>> Exceptions;
};

const TArray<FCollisionProfile>& Profiles()
{
	// Built on the first call and shared by all components afterwards.
	static const TArray<FCollisionProfile> Table = {
		{TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, {}},
		{TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {}},
		{TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {}},
		{TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, {}},
		{TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {}},
		{TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
		{TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
		{TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {}},
		{TEXT("Ragdoll"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Visibility, ECR_Ignore}}},
		{TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {}},
		{TEXT("UI"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}}},
	};
	return Table;
}
}

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), CastShadow(true), bReceivesDecals(true) {}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	// The name is stored even when no row matches; the other collision settings then stay as they
	// were.
	CollisionProfileName = InCollisionProfileName;
	for (const FCollisionProfile& Profile : Profiles())
	{
		// FName comparison ignores case, so "pawn" finds the Pawn row.
		if (InCollisionProfileName == FName(Profile.Name))
		{
			CollisionEnabled = Profile.Enabled;
			ObjectType = Profile.ObjectType;
			// Has to come before the exceptions, which it would otherwise overwrite. CharacterMesh
			// first blocks every channel and then ignores ECC_Pawn and ECC_Vehicle.
			Responses.SetAllChannels(Profile.Default);
			for (const auto& Exception : Profile.Exceptions)
			{
				Responses.SetResponse(Exception.Key, Exception.Value);
			}
			return;
		}
	}
}

void UPrimitiveComponent::IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore)
{
	if (!Actor)
	{
		return;
	}
	// Weak pointers keep the list from holding actors alive.
	const TWeakObjectPtr<AActor> Weak(Actor);
	if (bShouldIgnore)
	{
		// An actor is listed once however often it is added, so a single removal undoes it.
		MoveIgnoreActors.AddUnique(Weak);
	}
	else
	{
		MoveIgnoreActors.Remove(Weak);
	}
}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float Inflation) const { return FCollisionShape(); }
