/*
 * At BeginPlay, takes the owner's root component as the one to move, unless one was set already.
 */
#include "GameFramework/MovementComponent.h"
#include "GameFramework/Actor.h"

UMovementComponent::UMovementComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryComponentTick.bCanEverTick = true;
	bAutoActivate = true;
}

void UMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	if (!UpdatedComponent)
	{
		if (AActor* Owner = GetOwner())
		{
			UpdatedComponent = Owner->GetRootComponent();
		}
	}
}
