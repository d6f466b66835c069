/*
 * Counts each tick of a tickable object and, when bLog is set, logs it too.
 */
#include "TestTickable.h"

#include "EngineTestLog.h"

UTestTickable::UTestTickable(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

void UTestTickable::Tick(float DeltaTime)
{
	++TickCount;
	if (bLog)
	{
		EngineTestLog::Add(TEXT("Tick:Tickable"));
	}
}
