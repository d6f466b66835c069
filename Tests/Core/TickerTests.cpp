/*
 * Drives an FTSTicker by hand under a test clock and checks when callbacks run, when they stop and
 * what happens if the set of tickers changes meanwhile. The fixture's Frame moves the clock and
 * then ticks, so timing is exact and needs no waiting. Callbacks write to locals or to the
 * fixture's log, which the tests read between frames. One case adds and removes from other threads
 * while ticks stay on the test's thread; the last uses the process-wide ticker without the
 * fixture.
 */
#include "Containers/Ticker.h"
#include "HAL/PlatformTime.h"
#include "Misc/TestClock.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// Ticks like the engine loop: the test clock moves by the frame step, then the ticker runs.
	class TickerTest : public ::testing::Test
	{
	protected:
		void Frame(float DeltaTime = 0.25f)
		{
			// The clock moves first, so a callback that reads the time sees the end of its frame:
			// the fourth quarter-second frame records 1.0, not 0.75.
			Clock.Advance(DeltaTime);
			Ticker.Tick(DeltaTime);
		}

		FTestClock Clock{0.0};
		FTSTicker Ticker;
		std::vector<std::string> Log;
	};

	class FCounter : public TSharedFromThis<FCounter>
	{
	public:
		bool Count(float DeltaTime)
		{
			++Calls;
			return true;
		}
		int32 Calls = 0;
	};
}

TEST_F(TickerTest, UndelayedTickersRunEveryTickUntilTheyReturnFalse)
{
	int32 Calls = 0;
	float LastDelta = 0.0f;
	Ticker.AddTicker(TEXT("ThreeTimes"), 0.0f, [&](float DeltaTime) {
		LastDelta = DeltaTime;
		return ++Calls < 3;
	});
	EXPECT_EQ(Calls, 0) << "adding never runs it";
	Frame(0.1f);
	EXPECT_EQ(LastDelta, 0.1f);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Frame(0.2f);
	}
	EXPECT_EQ(Calls, 3);
	EXPECT_EQ(LastDelta, 0.2f);
}

TEST_F(TickerTest, DelayedTickersFireWhenTheDelayHasPassedAndThenEveryDelay)
{
	std::vector<double> FiredAt;
	Ticker.AddTicker(TEXT("EverySecond"), 1.0f, [&](float) {
		FiredAt.push_back(FPlatformTime::Seconds());
		return true;
	});
	int32 OneShot = 0;
	Ticker.AddTicker(TEXT("OnceAfterTen"), 10.0f, [&](float) {
		++OneShot;
		return false;
	});
	// 48 frames of 0.25 s make 12 s. 0.25 has an exact binary form, so the recorded times can be
	// compared for equality without a tolerance.
	for (int32 Index = 0; Index < 48; ++Index)
	{
		Frame(0.25f);
	}
	EXPECT_EQ(FiredAt, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0}));
	EXPECT_EQ(OneShot, 1);
}

TEST_F(TickerTest, ChangesDuringATickApplyAtOnceForRemovalsAndNextTickForAdditions)
{
	FTSTicker::FDelegateHandle Self;
	FTSTicker::FDelegateHandle Earlier;
	FTSTicker::FDelegateHandle Later;
	Earlier = Ticker.AddTicker(TEXT("Earlier"), 0.0f, [&](float) {
		Log.push_back("earlier");
		return true;
	});
	// The handles are captured by reference because Self and Later are assigned after this lambda
	// is made; copies would still be empty when it runs.
	Self = Ticker.AddTicker(TEXT("Self"), 0.0f, [&](float) {
		Log.push_back("self");
		FTSTicker::RemoveTicker(Self);
		FTSTicker::RemoveTicker(Earlier);
		FTSTicker::RemoveTicker(Later);
		Ticker.AddTicker(TEXT("Added"), 0.0f, [&](float) {
			Log.push_back("added");
			return true;
		});
		// A nested tick must run nothing: neither the callbacks of the outer tick again nor the
		// one just added, or the log would hold more than two entries.
		Ticker.Tick(1.0f);
		// Returning true does not bring back a ticker that removed itself.
		return true;
	});
	Later = Ticker.AddTicker(TEXT("Later"), 0.0f, [&](float) {
		Log.push_back("later");
		return true;
	});
	Frame();
	EXPECT_EQ(Log, (std::vector<std::string>{"earlier", "self"}));
	Log.clear();
	Frame();
	Frame();
	EXPECT_EQ(Log, (std::vector<std::string>{"added", "added"}));
}

TEST_F(TickerTest, RemovingBeforeTheFirstTickAndUnknownHandles)
{
	int32 Calls = 0;
	const FTSTicker::FDelegateHandle Handle = Ticker.AddTicker(TEXT("Never"), 0.0f, [&](float) { return ++Calls > 0; });
	EXPECT_TRUE(Handle.IsValid());
	FTSTicker::RemoveTicker(Handle);
	FTSTicker::RemoveTicker(Handle);
	FTSTicker::RemoveTicker(FTSTicker::FDelegateHandle());
	FTSTicker::RemoveTicker(FTSTicker::FDelegateHandle(FDelegateHandle::GenerateNewHandle));
	Frame();
	EXPECT_EQ(Calls, 0);

	// A handle of another ticker leaves this one's tickers alone.
	FTSTicker Other;
	const FTSTicker::FDelegateHandle OtherHandle = Other.AddTicker(TEXT("Other"), 0.0f, [](float) { return true; });
	Ticker.AddTicker(TEXT("Kept"), 0.0f, [&](float) { return ++Calls > 0; });
	FTSTicker::RemoveTicker(OtherHandle);
	Frame();
	EXPECT_EQ(Calls, 1);

	Ticker.Reset();
	Frame();
	EXPECT_EQ(Calls, 1);
}

TEST_F(TickerTest, DelegatesAreRemovedOnceTheirObjectHasGone)
{
	TSharedPtr<FCounter> Counter = MakeShared<FCounter>();
	Ticker.AddTicker(FTickerDelegate::CreateSP(Counter, &FCounter::Count));
	Ticker.AddTicker(FTickerDelegate());
	int32 LambdaCalls = 0;
	// With frames of 0.25 s this fires on the second and fourth frames, then ends by returning
	// false.
	Ticker.AddTicker(FTickerDelegate::CreateLambda([&](float) { return ++LambdaCalls < 2; }), 0.5f);
	Frame();
	Frame();
	EXPECT_EQ(Counter->Calls, 2);
	EXPECT_EQ(LambdaCalls, 1);
	TWeakPtr<FCounter> Weak = Counter;
	// This was the last strong reference, so the bound delegate must not be holding one of its
	// own.
	Counter.Reset();
	EXPECT_FALSE(Weak.IsValid());
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Frame();
	}
	EXPECT_EQ(LambdaCalls, 2);
}

TEST_F(TickerTest, TickersAddedAndRemovedFromAnotherThread)
{
	std::atomic<int32> Calls{0};
	std::vector<FTSTicker::FDelegateHandle> Handles;
	std::thread Worker([&] {
		for (int32 Index = 0; Index < 200; ++Index)
		{
			Handles.push_back(Ticker.AddTicker(TEXT("FromWorker"), 0.0f, [&](float) {
				++Calls;
				return true;
			}));
		}
	});
	for (int32 Index = 0; Index < 50; ++Index)
	{
		Frame();
	}
	Worker.join();
	// Ticks once more after the join so that even the last ticker added has run. Early ones may
	// have run many times, hence at least 200, not exactly 200.
	Frame();
	const int32 AfterAllAdded = Calls.load();
	EXPECT_GE(AfterAllAdded, 200);
	std::thread Remover([&] {
		for (const FTSTicker::FDelegateHandle& Handle : Handles)
		{
			FTSTicker::RemoveTicker(Handle);
		}
	});
	Remover.join();
	const int32 BeforeLast = Calls.load();
	Frame();
	EXPECT_EQ(Calls.load(), BeforeLast);
}

TEST(CoreTickerTest, OneCoreTickerForTheProcess)
{
	FTSTicker& Core = FTSTicker::GetCoreTicker();
	EXPECT_EQ(&Core, &FTSTicker::GetCoreTicker());
	int32 Calls = 0;
	const FTSTicker::FDelegateHandle Handle = Core.AddTicker(TEXT("Core"), 0.0f, [&](float) { return ++Calls > 0; });
	Core.Tick(0.016f);
	// The callback refers to a local of this test and the core ticker outlives it, so the handle
	// has to be removed here.
	Core.RemoveTicker(Handle);
	Core.Tick(0.016f);
	EXPECT_EQ(Calls, 1);
}
