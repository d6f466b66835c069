#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "CollisionShape.h"
#include "PrimitiveComponent.generated.h"

// A component with collision: whether it collides, the channel it is (its object type) and how it
// responds to each channel. Its shape comes from GetCollisionShape; a component without one (a
// mesh without geometry) is not met by traces.
UCLASS()
class UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPrimitiveComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const
	{
		return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics;
	}

	void SetCollisionObjectType(ECollisionChannel Channel) { ObjectType = Channel; }
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }

	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse) { Responses.SetResponse(Channel, NewResponse); }
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse) { Responses.SetAllChannels(NewResponse); }
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses) { Responses = NewResponses; }
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const { return Responses.GetResponse(Channel); }
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return Responses; }

	// The engine's built-in profiles: NoCollision, BlockAll, BlockAllDynamic, OverlapAll,
	// OverlapAllDynamic, Pawn, CharacterMesh, PhysicsActor, Ragdoll, Trigger, UI; an unknown name
	// only records the name.
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }

	void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
	bool IsSimulatingPhysics(FName BoneName = NAME_None) const { return bSimulatePhysics; }

	// Actors whose movement this one ignores (recorded; the layer moves nothing physically).
	void IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore);
	const TArray<TWeakObjectPtr<AActor>>& GetMoveIgnoreActors() const { return MoveIgnoreActors; }

	void SetCastShadow(bool NewCastShadow) { CastShadow = NewCastShadow; }

	// Recorded; the layer raises no overlap events.
	void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
	bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }

	UPROPERTY()
	uint8 CastShadow : 1;
	// Decals are drawn onto this primitive.
	UPROPERTY()
	uint8 bReceivesDecals : 1;

	// The shape traces meet, in the component's space; a line shape for none.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const;

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
	FName CollisionProfileName;
	bool bSimulatePhysics = false;
	bool bGenerateOverlapEvents = true;
	TArray<TWeakObjectPtr<AActor>> MoveIgnoreActors;
};
