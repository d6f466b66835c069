#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine/EngineTypes.h"
#include "Level.generated.h"

class AActor;
class UWorld;

// A piece of static geometry of a level: an oriented box with its responses.
struct FLevelCollisionBox
{
	FName Name;
	FTransform Transform;
	FVector Extent;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer Responses;
};

// The actors and static geometry of one map file, in the world that owns it.
UCLASS()
class ULevel : public UObject
{
	GENERATED_BODY()

public:
	ULevel(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TArray<TObjectPtr<AActor>> Actors;

	TArray<FLevelCollisionBox> CollisionBoxes;

	UPROPERTY()
	TObjectPtr<UWorld> OwningWorld;

	UWorld* GetWorld() const override { return OwningWorld; }
	bool IsPersistentLevel() const;
};
