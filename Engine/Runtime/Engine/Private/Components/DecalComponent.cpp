/*
 * Lets a decal destroy itself through a world timer once its life span is over.
 */
#include "Components/DecalComponent.h"

#include "Engine/World.h"
#include "Materials/MaterialInterface.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtrTemplates.h"

UDecalComponent::UDecalComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer), DecalSize(128.0, 256.0, 256.0) {}

void UDecalComponent::SetLifeSpan(float LifeSpan)
{
	LifeSpanSeconds = LifeSpan;
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	FTimerManager& Timers = World->GetTimerManager();
	// A new span replaces the running countdown, and zero or less just cancels it.
	Timers.ClearTimer(LifeSpanTimer);
	if (LifeSpan > 0.0f)
	{
		// The timer holds only a weak pointer, so it does nothing if the decal has gone before it
		// fires.
		TWeakObjectPtr<UDecalComponent> Self(this);
		Timers.SetTimer(LifeSpanTimer, [Self]
			{
				if (UDecalComponent* Decal = Self.Get())
				{
					Decal->DestroyComponent();
				}
			},
			LifeSpan, false);
	}
}

void UDecalComponent::DestroyComponent(bool bPromoteChildren)
{
	if (UWorld* World = GetWorld())
	{
		World->GetTimerManager().ClearTimer(LifeSpanTimer);
	}
	Super::DestroyComponent(bPromoteChildren);
}
