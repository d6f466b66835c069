/*
 * Gives a pawn a collision sphere as its root and moves it directly by its input at MaxSpeed,
 * without acceleration or gravity.
 */
#include "GameFramework/DefaultPawn.h"
#include "Components/SphereComponent.h"

ADefaultPawn::ADefaultPawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	BaseEyeHeight = 0.0f;
	CollisionComponent = CreateDefaultSubobject<USphereComponent>(FName(TEXT("CollisionComponent")));
	CollisionComponent->InitSphereRadius(35.0f);
	CollisionComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	RootComponent = CollisionComponent;
}

void ADefaultPawn::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Clamping the length keeps combined directions from being faster than one.
	const FVector Input = ConsumeMovementInputVector().GetClampedToMaxSize(1.0);
	AddActorWorldOffset(Input * MaxSpeed * DeltaSeconds);
}
