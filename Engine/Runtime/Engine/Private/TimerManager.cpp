/*
 * Runs delayed and repeating callbacks against a clock that only Tick advances. Each timer stores
 * an absolute expiry time and is known by a serial number in its handle. A paused timer keeps its
 * remaining time in a separate map, since its expiry means nothing while the clock moves on.
 * Lookups are linear searches through the timer array.
 */
#include "TimerManager.h"

FTimerHandle FTimerManager::Add(FTimerData&& Data)
{
	// Serials only grow, which lets Tick tell timers added during its run from older ones.
	Data.Handle.Handle = ++LastSerial;
	const FTimerHandle Handle = Data.Handle;
	Timers.Add(MoveTemp(Data));
	return Handle;
}

// The result points into the timer array, so it must not be kept across anything that adds or
// removes timers.
FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle InHandle)
{
	if (!InHandle.IsValid())
	{
		return nullptr;
	}
	for (FTimerData& Data : Timers)
	{
		if (Data.Handle == InHandle)
		{
			return &Data;
		}
	}
	return nullptr;
}

const FTimerManager::FTimerData* FTimerManager::Find(FTimerHandle InHandle) const
{
	return const_cast<FTimerManager*>(this)->Find(InHandle);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop, float InFirstDelay)
{
	// Reusing a handle replaces its old timer. A rate of zero or less therefore just clears it and
	// leaves the handle invalid.
	ClearTimer(InOutHandle);
	if (InRate <= 0.0f)
	{
		return;
	}
	FTimerData Data;
	Data.Delegate = InDelegate;
	Data.Rate = InRate;
	Data.bLoop = InbLoop;
	// A negative first delay means "use the rate"; zero makes the timer due on the next Tick.
	Data.ExpireTime = InternalTime + (InFirstDelay >= 0.0f ? InFirstDelay : InRate);
	InOutHandle = Add(MoveTemp(Data));
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop, float InFirstDelay)
{
	ClearTimer(InOutHandle);
	if (InRate <= 0.0f)
	{
		return;
	}
	FTimerData Data;
	Data.Callback = MoveTemp(Callback);
	Data.Rate = InRate;
	Data.bLoop = InbLoop;
	Data.ExpireTime = InternalTime + (InFirstDelay >= 0.0f ? InFirstDelay : InRate);
	InOutHandle = Add(MoveTemp(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
	FTimerData Data;
	Data.Delegate = InDelegate;
	Data.bNextTick = true;
	// Already due when added, so even a Tick with zero delta time fires it.
	Data.ExpireTime = InternalTime;
	return Add(MoveTemp(Data));
}

FTimerHandle FTimerManager::SetTimerForNextTick(TFunction<void()>&& Callback)
{
	FTimerData Data;
	Data.Callback = MoveTemp(Callback);
	Data.bNextTick = true;
	Data.ExpireTime = InternalTime;
	return Add(MoveTemp(Data));
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
	if (InHandle.IsValid())
	{
		const FTimerHandle Handle = InHandle;
		Timers.RemoveAll([Handle](const FTimerData& Data) { return Data.Handle == Handle; });
		PausedRemaining.Remove(Handle.Handle);
	}
	// The caller's handle is reset even when its timer has already fired and gone.
	InHandle.Invalidate();
}

void FTimerManager::ClearAllTimers()
{
	Timers.Reset();
	PausedRemaining.Reset();
}

void FTimerManager::SetTimerObject(FTimerHandle InHandle, const void* Object)
{
	if (FTimerData* Data = Find(InHandle))
	{
		Data->Object = Object;
	}
}

void FTimerManager::ClearAllTimersForObject(const void* Object)
{
	if (Object)
	{
		Timers.RemoveAll([Object](const FTimerData& Data) { return Data.Object == Object; });
	}
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
	if (FTimerData* Data = Find(InHandle); Data && !Data->bPaused)
	{
		Data->bPaused = true;
		// Saves what is left: expiry 12 at time 10 stores 2. Unpausing at time 30 then gives
		// expiry 32.
		PausedRemaining.Add(InHandle.Handle, Data->ExpireTime - InternalTime);
	}
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
	if (FTimerData* Data = Find(InHandle); Data && Data->bPaused)
	{
		Data->bPaused = false;
		const double* Remaining = PausedRemaining.Find(InHandle.Handle);
		Data->ExpireTime = InternalTime + (Remaining ? *Remaining : 0.0);
		PausedRemaining.Remove(InHandle.Handle);
	}
}

// A paused timer exists but does not count as active.
bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
	const FTimerData* Data = Find(InHandle);
	return Data && !Data->bPaused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
	const FTimerData* Data = Find(InHandle);
	return Data && Data->bPaused;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const { return Find(InHandle) != nullptr; }

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
	const FTimerData* Data = Find(InHandle);
	if (!Data)
	{
		// -1 marks an unknown handle, as in the elapsed and rate getters.
		return -1.0f;
	}
	if (Data->bPaused)
	{
		const double* Remaining = PausedRemaining.Find(InHandle.Handle);
		return Remaining ? static_cast<float>(*Remaining) : 0.0f;
	}
	return static_cast<float>(Data->ExpireTime - InternalTime);
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
	const FTimerData* Data = Find(InHandle);
	return Data ? Data->Rate - GetTimerRemaining(InHandle) : -1.0f;
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
	const FTimerData* Data = Find(InHandle);
	return Data ? Data->Rate : -1.0f;
}

void FTimerManager::Tick(float DeltaTime)
{
	InternalTime += DeltaTime;
	// Timers set during this Tick first fire on the next one.
	const uint64 LastSerialBeforeTick = LastSerial;
	// Fire due timers one at a time, earliest first, re-finding after each call: a callback may
	// set or clear any timer.
	for (;;)
	{
		int32 Due = INDEX_NONE;
		for (int32 Index = 0; Index < Timers.Num(); ++Index)
		{
			const FTimerData& Data = Timers[Index];
			// The strict comparison lets the timer earlier in the array win when two expire at the
			// same moment.
			if (!Data.bPaused && Data.Handle.Handle <= LastSerialBeforeTick && Data.ExpireTime <= InternalTime && (Due == INDEX_NONE || Data.ExpireTime < Timers[Due].ExpireTime))
			{
				Due = Index;
			}
		}
		if (Due == INDEX_NONE)
		{
			return;
		}
		FTimerData& Data = Timers[Due];
		// The handle and both callables are copied because the call may add or remove timers,
		// which can move or destroy the entry that Data refers to.
		const FTimerHandle Handle = Data.Handle;
		FTimerDelegate Delegate = Data.Delegate;
		TFunction<void()> Callback = Data.Callback;
		if (Data.bLoop)
		{
			// Adding to the old expiry, not to the current time, avoids drift and catches up after
			// a long frame. With expiry 1.0, rate 0.5 and the clock at 2.1, it fires for 1.0, 1.5
			// and 2.0, leaving 2.5. SetTimer refuses rates of zero or less, so the expiry always
			// moves forward.
			Data.ExpireTime += Data.Rate;
		}
		else
		{
			// Removed before the call, so inside its own callback a one-shot timer no longer
			// exists and its handle can be set anew.
			Timers.RemoveAt(Due);
		}
		if (Callback)
		{
			Callback();
		}
		else if (!Delegate.ExecuteIfBound() && Find(Handle))
		{
			// A looping timer whose object is gone stops.
			FTimerHandle Stale = Handle;
			// ClearTimer invalidates the handle it is given, so it gets a copy. One-shot timers
			// never reach this, as Find no longer knows them.
			ClearTimer(Stale);
		}
	}
}
