#pragma once

// Time of the game thread (its own CPU time, so that other processes on a busy machine do not
// count) spent in the engine frame's pass over the tickable objects: the game instance's
// subsystems, that is the match's tick and those of the sound service and the web page (which
// return at once in a match without a page). Tickable objects tick in the order they were made:
// the opening mark is made with the watch, before the engine starts, and the closing one by
// Close, once the engine has made its subsystems.
#include "Tickable.h"

#include <ctime>
#include <memory>

class FFrameStopwatch
{
public:
	// The calling thread's CPU time in seconds.
	static double ThreadSeconds()
	{
		timespec Now{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
		return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
	}

	FFrameStopwatch() : Open(std::make_unique<FMark>(*this, true)) {}

	FFrameStopwatch(const FFrameStopwatch&) = delete;
	FFrameStopwatch& operator=(const FFrameStopwatch&) = delete;

	void Close() { Closing = std::make_unique<FMark>(*this, false); }

	// The seconds measured since the last call.
	double Take()
	{
		const double Seconds = Elapsed;
		Elapsed = 0.0;
		return Seconds;
	}

private:
	class FMark : public FTickableGameObject
	{
	public:
		FMark(FFrameStopwatch& InWatch, bool bInOpens) : Watch(InWatch), bOpens(bInOpens) {}
		void Tick(float) override
		{
			if (bOpens)
			{
				Watch.Began = ThreadSeconds();
			}
			else
			{
				Watch.Elapsed += ThreadSeconds() - Watch.Began;
			}
		}
		bool IsTickableWhenPaused() const override { return true; }
		ETickableTickType GetTickableTickType() const override { return ETickableTickType::Always; }
		TStatId GetStatId() const override { return TStatId(); }

	private:
		FFrameStopwatch& Watch;
		bool bOpens;
	};

	std::unique_ptr<FMark> Open;
	std::unique_ptr<FMark> Closing;
	double Began = 0.0;
	double Elapsed = 0.0;
};
