#pragma once

#include "CoreMinimal.h"
#include "Engine/TimerHandle.h"

DECLARE_DELEGATE(FTimerDelegate);

// Timers of one world, counted in its game time: they stop while the world is paused.
class FTimerManager
{
public:
	FTimerManager() = default;
	FTimerManager(const FTimerManager&) = delete;
	FTimerManager& operator=(const FTimerManager&) = delete;

	// Starts (or restarts) the timer in InOutHandle: it fires after InFirstDelay (InRate when
	// negative), then every InRate when looping. A rate of 0 or less clears it.
	void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool InbLoop = false, float InFirstDelay = -1.0f);
	void SetTimer(FTimerHandle& InOutHandle, TFunction<void()>&& Callback, float InRate, bool InbLoop = false, float InFirstDelay = -1.0f);
	template<class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, UserClass* InObj, void (UserClass::*InTimerMethod)(), float InRate, bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
		SetTimerObject(InOutHandle, InObj);
	}
	template<class UserClass>
	void SetTimer(FTimerHandle& InOutHandle, const UserClass* InObj, void (UserClass::*InTimerMethod)() const, float InRate, bool InbLoop = false, float InFirstDelay = -1.0f)
	{
		SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObj, InTimerMethod), InRate, InbLoop, InFirstDelay);
		SetTimerObject(InOutHandle, InObj);
	}

	// Fires once at the start of the next Tick.
	FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
	FTimerHandle SetTimerForNextTick(TFunction<void()>&& Callback);

	// Stops the timer and invalidates the handle.
	void ClearTimer(FTimerHandle& InHandle);
	void ClearAllTimers();
	// Clears the timers set with a method of the object.
	void ClearAllTimersForObject(const void* Object);
	void PauseTimer(FTimerHandle InHandle);
	void UnPauseTimer(FTimerHandle InHandle);

	bool IsTimerActive(FTimerHandle InHandle) const;
	bool IsTimerPaused(FTimerHandle InHandle) const;
	bool TimerExists(FTimerHandle InHandle) const;
	// Seconds until the timer fires next; -1 when it does not exist.
	float GetTimerRemaining(FTimerHandle InHandle) const;
	float GetTimerElapsed(FTimerHandle InHandle) const;
	float GetTimerRate(FTimerHandle InHandle) const;

	// Advances the timers by DeltaTime and fires those that are due, earliest first; a looping
	// timer fires once for every period the step covers.
	void Tick(float DeltaTime);

private:
	struct FTimerData
	{
		FTimerHandle Handle;
		FTimerDelegate Delegate;
		TFunction<void()> Callback;
		const void* Object = nullptr;
		float Rate = 0.0f;
		bool bLoop = false;
		bool bPaused = false;
		bool bNextTick = false;
		// Internal time at which it fires next.
		double ExpireTime = 0.0;
	};

	void SetTimerObject(FTimerHandle InHandle, const void* Object);
	FTimerData* Find(FTimerHandle InHandle);
	const FTimerData* Find(FTimerHandle InHandle) const;
	FTimerHandle Add(FTimerData&& Data);

	TArray<FTimerData> Timers;
	double InternalTime = 0.0;
	uint64 LastSerial = 0;
	// Paused timers keep their remaining time here.
	TMap<uint64, double> PausedRemaining;
};
