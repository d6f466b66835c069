/*
 * Base for movement components that holds a velocity and the scene component to move; it reports a
 * top speed of 0 until a subclass overrides that.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "MovementComponent.generated.h"

class USceneComponent;

// A component that moves its owner's root.
UCLASS(Abstract)
class UMovementComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UMovementComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	FVector Velocity;

	UPROPERTY()
	TObjectPtr<USceneComponent> UpdatedComponent;

	virtual float GetMaxSpeed() const { return 0.0f; }
	virtual void StopMovementImmediately() { Velocity = FVector::ZeroVector; }
	// Only the pointer changes: Velocity carries over to the new component.
	void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { UpdatedComponent = NewUpdatedComponent; }

	void BeginPlay() override;
};
