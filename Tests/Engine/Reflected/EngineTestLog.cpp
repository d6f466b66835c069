/*
 * Keeps the events in one function-local static list that the other helpers reach through Events,
 * so lines pile up across worlds and tests until Reset.
 */
#include "EngineTestLog.h"

namespace EngineTestLog
{
TArray<FString>& Events()
{
	static TArray<FString> Lines;
	return Lines;
}

void Add(const FString& Event) { Events().Add(Event); }

void Reset() { Events().Reset(); }

int32 IndexOf(const FString& Event) { return Events().IndexOfByKey(Event); }
}
