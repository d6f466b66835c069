#pragma once

#include "CoreTypes.h"

// The process clock: monotonic seconds since an arbitrary start. While an FTestClock is installed
// every function here reads it instead (Misc/TestClock.h).
struct FPlatformTime
{
	static double Seconds();

	// Cycle counters of the same clock: Cycles() counts microseconds (wrapping), Cycles64() nanoseconds.
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle() { return 1e-6; }
	static double GetSecondsPerCycle64() { return 1e-9; }
};
