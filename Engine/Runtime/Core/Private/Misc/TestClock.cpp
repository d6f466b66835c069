/*
 * Makes a clock current while it lives and restores the previous one afterwards, so nested clocks
 * must be destroyed in reverse order.
 */
#include "Misc/TestClock.h"

std::atomic<FTestClock*> FTestClock::Installed{nullptr};

FTestClock::FTestClock(double InStartSeconds)
	: Now(InStartSeconds)
	, Previous(Installed.exchange(this))
{
}

FTestClock::~FTestClock()
{
	Installed.store(Previous);
}
