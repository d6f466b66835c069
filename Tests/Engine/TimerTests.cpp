// The world's timer manager, driven directly.

#include "TimerManager.h"

#include <gtest/gtest.h>

TEST(Timers, RateLoopAndFirstDelay)
{
	// A manager of its own, without a world, so time passes only through the Tick calls here.
	FTimerManager Timers;
	int32 Once = 0;
	int32 Looping = 0;
	int32 Delayed = 0;
	FTimerHandle OnceHandle;
	FTimerHandle LoopHandle;
	FTimerHandle DelayHandle;
	Timers.SetTimer(OnceHandle, [&]() { ++Once; }, 1.0f);
	Timers.SetTimer(LoopHandle, [&]() { ++Looping; }, 0.25f, true);
	// The last argument delays only the first fire: due at 0.1 s, then every 1.0 s, so at 1.1 s
	// and 2.1 s.
	Timers.SetTimer(DelayHandle, [&]() { ++Delayed; }, 1.0f, true, 0.1f);
	EXPECT_TRUE(Timers.IsTimerActive(OnceHandle));
	EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(OnceHandle), 1.0f);

	Timers.Tick(0.5f);
	EXPECT_EQ(Once, 0);
	EXPECT_EQ(Looping, 2) << "a step covering two periods fires twice";
	EXPECT_EQ(Delayed, 1);
	EXPECT_NEAR(Timers.GetTimerRemaining(OnceHandle), 0.5f, 1e-5f);
	// It fired at 0.1 s and is next due at 1.1 s, which leaves 0.6 s at 0.5 s.
	EXPECT_NEAR(Timers.GetTimerRemaining(DelayHandle), 0.6f, 1e-5f);

	Timers.Tick(0.5f);
	EXPECT_EQ(Once, 1);
	EXPECT_FALSE(Timers.IsTimerActive(OnceHandle));
	// -1 is the answer for a timer that no longer exists, which tells it from one due now.
	EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(OnceHandle), -1.0f);
	EXPECT_EQ(Looping, 4);

	Timers.ClearTimer(LoopHandle);
	EXPECT_FALSE(LoopHandle.IsValid());
	Timers.Tick(1.0f);
	EXPECT_EQ(Looping, 4);
	// At 2.0 s it has fired at 0.1 s and 1.1 s.
	EXPECT_EQ(Delayed, 2);
}

TEST(Timers, CallbacksMayClearAndSetTimers)
{
	FTimerManager Timers;
	FTimerHandle Self;
	FTimerHandle Other;
	int32 SelfFires = 0;
	int32 OtherFires = 0;
	int32 Rescheduled = 0;
	FTimerHandle Again;
	Timers.SetTimer(Other, [&]() { ++OtherFires; }, 0.2f, true);
	Timers.SetTimer(Self, [&]() {
		++SelfFires;
		Timers.ClearTimer(Self);
		// Both timers are due within the one Tick(1.0f), Self at 0.1 s and Other at 0.2 s, so Self
		// runs first and Other never does. Self's remaining periods in that step are dropped as
		// well.
		Timers.ClearTimer(Other);
		// Set inside a callback: first fires on a later Tick, even with no delay.
		Timers.SetTimer(Again, [&]() { ++Rescheduled; }, 0.01f, false, 0.0f);
	}, 0.1f, true);
	Timers.Tick(1.0f);
	EXPECT_EQ(SelfFires, 1);
	EXPECT_EQ(OtherFires, 0) << "cleared before its turn";
	EXPECT_EQ(Rescheduled, 0);
	Timers.Tick(0.0f);
	EXPECT_EQ(Rescheduled, 1);
}

TEST(Timers, NonPositiveRatesClearAndPausingKeepsTheRemainder)
{
	FTimerManager Timers;
	FTimerHandle Handle;
	int32 Fires = 0;
	Timers.SetTimer(Handle, [&]() { ++Fires; }, 1.0f);
	// Setting a timer on a handle in use replaces the old one, and a rate of 0 only removes it and
	// resets the handle.
	Timers.SetTimer(Handle, [&]() { ++Fires; }, 0.0f);
	EXPECT_FALSE(Handle.IsValid());
	Timers.SetTimer(Handle, [&]() { ++Fires; }, 1.0f);
	Timers.Tick(0.4f);
	Timers.PauseTimer(Handle);
	EXPECT_TRUE(Timers.IsTimerPaused(Handle));
	// Paused with 0.6 s left, the timer must ignore these 5 s; the 0.7 s after unpausing then
	// cover the remainder.
	Timers.Tick(5.0f);
	EXPECT_EQ(Fires, 0);
	EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.6f, 1e-5f);
	Timers.UnPauseTimer(Handle);
	Timers.Tick(0.7f);
	EXPECT_EQ(Fires, 1);
	FTimerHandle Next = Timers.SetTimerForNextTick([&]() { ++Fires; });
	EXPECT_TRUE(Timers.TimerExists(Next));
	Timers.Tick(0.0f);
	EXPECT_EQ(Fires, 2);
}
