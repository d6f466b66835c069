/*
 * Counts component ticks and writes the start and end of play to the shared event log, from which
 * tests read the order of events.
 */
#include "TestTickComponent.h"
#include "EngineTestLog.h"

UTestTickComponent::UTestTickComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Without this the tick function is never registered and TickCount stays at 0.
	PrimaryComponentTick.bCanEverTick = true;
}

void UTestTickComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	++TickCount;
}

void UTestTickComponent::BeginPlay()
{
	Super::BeginPlay();
	EngineTestLog::Add(TEXT("BeginPlay:") + GetName());
}

void UTestTickComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// The reason is logged as its integer value, so a test matches it by casting the enumerator.
	EngineTestLog::Add(FString::Printf(TEXT("EndPlay:%s:%d"), *GetName(), static_cast<int32>(EndPlayReason)));
	Super::EndPlay(EndPlayReason);
}
