#pragma once

#include "CoreMinimal.h"

// What the test classes saw, in order, as "Event:Name" lines.
namespace EngineTestLog
{
TArray<FString>& Events();
void Add(const FString& Event);
void Reset();
// The index of the first line equal to Event, or INDEX_NONE.
int32 IndexOf(const FString& Event);
}
