#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"

#include <memory>
#include <mutex>
#include <vector>

// Called with the frame's delta time; returning false removes the ticker.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

// Per-frame callbacks outside any world. The engine loop ticks the core ticker once a frame (also
// while the game is paused). A ticker with a delay fires once that much time has passed and then
// every Delay seconds; without one it fires every Tick. Adding and removing is allowed from any
// thread and from inside a callback: tickers added during Tick first run on the next Tick, and
// removed ones never run again.
class FTSTicker
{
public:
	typedef ::FDelegateHandle FDelegateHandle;

	FTSTicker();
	~FTSTicker();

	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

	static FTSTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	// The name is for reading code and debugging only.
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);

	// Removes the ticker from whichever ticker holds it; unknown or reset handles are ignored.
	static void RemoveTicker(FDelegateHandle Handle);

	// Advances this ticker's time and fires the tickers that are due, in the order they were added.
	// A Tick from inside a callback does nothing.
	void Tick(float DeltaTime);

	// Removes every ticker.
	void Reset();

private:
	struct FElement;

	bool Remove(FDelegateHandle Handle);

	std::mutex Mutex;
	double CurrentTime = 0.0;
	bool bInTick = false;
	std::vector<std::shared_ptr<FElement>> Elements;
	// Added since the last Tick started; they join Elements at the next one.
	std::vector<std::shared_ptr<FElement>> Added;
};
