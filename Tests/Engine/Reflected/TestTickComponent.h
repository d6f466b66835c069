/*
 * Declares an actor component that shows whether and when the engine drives it: a public tick
 * count, plus overrides for the start and end of play.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "TestTickComponent.generated.h"

// A component that counts its ticks and logs its play.
UCLASS()
class UTestTickComponent : public UActorComponent
{
	GENERATED_BODY()

public:
	UTestTickComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Grows by one per TickComponent call, whatever the DeltaTime.
	int32 TickCount = 0;

	void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};
