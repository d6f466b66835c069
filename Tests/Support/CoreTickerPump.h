#pragma once

#include "Containers/Ticker.h"
#include "HAL/PlatformProcess.h"

#include <chrono>
#include <functional>

// Runs the core ticker as the engine loop does each frame, with a short real pause between
// frames, until Done holds; false when Seconds of real time pass first.
inline bool PumpCoreTickerUntil(const std::function<bool()>& Done, double Seconds = 10.0)
{
	const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
	while (!Done())
	{
		if (std::chrono::steady_clock::now() > Deadline)
		{
			return false;
		}
		FTSTicker::GetCoreTicker().Tick(0.01f);
		FPlatformProcess::Sleep(0.002f);
	}
	return true;
}

// Runs the core ticker for Seconds of real time.
inline void PumpCoreTickerFor(double Seconds)
{
	PumpCoreTickerUntil([]() { return false; }, Seconds);
}
