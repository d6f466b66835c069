#pragma once

#include "CoreTypes.h"

#include <atomic>

// A clock that tests drive by hand. While an instance lives, FPlatformTime reads its time; the
// clock installed before it (or the real one) comes back when it is destroyed. Install and remove
// clocks in nested order.
class FTestClock
{
public:
	explicit FTestClock(double InStartSeconds = 0.0);
	~FTestClock();

	FTestClock(const FTestClock&) = delete;
	FTestClock& operator=(const FTestClock&) = delete;

	void SetSeconds(double InSeconds) { Now.store(InSeconds); }
	void Advance(double DeltaSeconds) { Now.store(Now.load() + DeltaSeconds); }
	double GetSeconds() const { return Now.load(); }

private:
	friend struct FPlatformTime;

	// The innermost clock in place, or null for the real clock.
	static std::atomic<FTestClock*> Installed;

	std::atomic<double> Now;
	FTestClock* Previous;
};
