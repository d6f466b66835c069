/*
 * Gives the owning actor as a pawn, or null when it is not one.
 */
#include "GameFramework/PawnMovementComponent.h"
#include "GameFramework/Pawn.h"

UPawnMovementComponent::UPawnMovementComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

APawn* UPawnMovementComponent::GetPawnOwner() const { return Cast<APawn>(GetOwner()); }
