#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Pawn.h"
#include "DefaultPawn.generated.h"

class USphereComponent;

// The game mode's default pawn: a sphere ("CollisionComponent") that moves where its input points.
UCLASS()
class ADefaultPawn : public APawn
{
	GENERATED_BODY()

public:
	ADefaultPawn(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	USphereComponent* GetCollisionComponent() const { return CollisionComponent; }

	void Tick(float DeltaSeconds) override;

	// Units per second along the movement input.
	UPROPERTY()
	float MaxSpeed = 1200.0f;

private:
	UPROPERTY()
	TObjectPtr<USphereComponent> CollisionComponent;
};
