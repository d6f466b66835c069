/*
 * Ties a movement component to a pawn and answers false to the falling, on-ground and crouching
 * queries, so a subclass overrides just the states it supports.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"
#include "PawnMovementComponent.generated.h"

class APawn;

// Movement of a pawn, driven by the pawn's movement input.
UCLASS(Abstract)
class UPawnMovementComponent : public UMovementComponent
{
	GENERATED_BODY()

public:
	UPawnMovementComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	APawn* GetPawnOwner() const;
	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsCrouching() const { return false; }
};
