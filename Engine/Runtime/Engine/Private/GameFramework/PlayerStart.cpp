/*
 * Builds a hidden actor whose root is a capsule of radius 40 and half height 92, with collision
 * off.
 */
#include "GameFramework/PlayerStart.h"
#include "Components/CapsuleComponent.h"

APlayerStart::APlayerStart(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	UCapsuleComponent* Capsule = CreateDefaultSubobject<UCapsuleComponent>(FName(TEXT("CollisionCapsule")));
	Capsule->InitCapsuleSize(40.0f, 92.0f);
	Capsule->SetCollisionProfileName(FName(TEXT("NoCollision")));
	RootComponent = Capsule;
	bHidden = true;
}
