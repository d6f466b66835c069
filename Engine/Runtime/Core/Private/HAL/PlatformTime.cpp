#include "HAL/PlatformTime.h"
#include "Misc/TestClock.h"

#include <chrono>

namespace
{
	double RealSeconds()
	{
		using namespace std::chrono;
		return duration<double>(steady_clock::now().time_since_epoch()).count();
	}
}

double FPlatformTime::Seconds()
{
	if (const FTestClock* Clock = FTestClock::Installed.load())
	{
		return Clock->GetSeconds();
	}
	return RealSeconds();
}

namespace
{
	// Whole ticks of the clock; a test clock set before zero reads as zero.
	uint64 Ticks(double TicksPerSecond)
	{
		const double Value = FPlatformTime::Seconds() * TicksPerSecond;
		return Value > 0.0 && Value < 1.8e19 ? static_cast<uint64>(Value) : 0;
	}
}

uint32 FPlatformTime::Cycles()
{
	return static_cast<uint32>(Ticks(1e6));
}

uint64 FPlatformTime::Cycles64()
{
	return Ticks(1e9);
}
