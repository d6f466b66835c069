// The crossplay match's frame with 12 and with 48 remote actors (players, intruder bots, drones
// and sentries) fed by a recorded minute of a busy room, 144 frames a second of simulated time
// run as fast as they go: the game thread's time in the match's tick and in its HUD's paint into
// a draw list per frame, the ratio of the two sizes and the share of a 144 Hz frame;
// then ten simulated minutes with 48 actors and the resident memory after the first and the last.
// The game runs as the tests run it, on the test clock, with the project's content, against the
// stand-in room in a child process; the room's texts go straight into the match's inbox, as its
// socket puts them there.
#include "Audio/AudioLog.h"
#include "Blueprint/UserWidget.h"
#include "CredentialStore.h"
#include "Engine/World.h"
#include "FrameStopwatch.h"
#include "Misc/TestClock.h"
#include "QIRNMatch.h"
#include "QIRNMatchHud.h"
#include "QIRNOnline.h"
#include "RoomProcess.h"
#include "RoomRecording.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"
#include "UObject/UObjectGlobals.h"
#include "WorldHarness.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	constexpr float FrameSeconds = 1.0f / 144.0f;
	constexpr double FrameBudgetMs = 1000.0 / 144.0;
	constexpr int FramesPerMinute = 144 * 60;
	constexpr double WarmSeconds = 5.0;
	constexpr int MeasuredFrames = FramesPerMinute;
	constexpr int SoakMinutes = 10;
	constexpr double GoalMs = 0.25;
	constexpr double GoalRatio = 4.5;

	long ResidentBytes()
	{
		long Pages = 0;
		long Resident = 0;
		if (FILE* Statm = std::fopen("/proc/self/statm", "r"))
		{
			if (std::fscanf(Statm, "%ld %ld", &Pages, &Resident) != 2)
			{
				Resident = 0;
			}
			std::fclose(Statm);
		}
		return Resident * sysconf(_SC_PAGESIZE);
	}

	// One game in a match of the room, fed by the recording from the moment the match is on.
	class FMatchRun
	{
	public:
		FMatchRun(const FRoomProcess& Room, const FRoomRecording& InRecording) : Recording(InRecording)
		{
			FCredentialStore::SetTestFolder(Temp / TEXT("Credentials"));
			FWorldHarness::FOptions Options;
			Options.CommandLine = TEXT("-QIRNSite=") + FromUtf8(Room.GetUrl());
			Options.SavedDir = Temp / TEXT("Saved");
			Game = MakeUnique<FWorldHarness>(Options);
			Stopwatch.Close();
			if (!Game->IsOpen())
			{
				Error = "the game did not start";
				return;
			}
			UQIRNOnline* Online = UQIRNOnline::Get(Game->World());
			Match = UQIRNMatch::Get(Game->World());
			if (!Online || !Match)
			{
				Error = "no online services or match";
				return;
			}
			Online->SetSignedIn(TEXT("ann"), FromUtf8(Room.GetToken()), false);
			FQIRNMatchSetup Setup;
			Setup.Code = TEXT("BENCH1");
			Setup.Mode = TEXT("dom");
			Setup.PlayerName = TEXT("ann");
			Setup.bHost = true;
			Match->StartMatch(Setup);
			if (!Game->TickUntil([this] { return UQIRNMatch::GetActive(Game->World()) == Match && Match->MyId >= 0; }))
			{
				Error = "the room did not welcome the match";
				return;
			}
			Match->Inbox.Add(FromUtf8(Recording.Welcome()));
			if (!Game->TickUntil([this] { return Match->bAlive && Match->Players.Num() == Recording.GetPlayers() + 1; }))
			{
				Error = "the recorded welcome did not take";
				return;
			}
			Start = Clock.GetSeconds();
			while (Clock.GetSeconds() - Start < WarmSeconds)
			{
				Frame();
			}
		}

		~FMatchRun()
		{
			Game.Reset();
			FCredentialStore::SetTestFolder(FString());
		}

		FMatchRun(const FMatchRun&) = delete;
		FMatchRun& operator=(const FMatchRun&) = delete;

		const std::string& GetError() const { return Error; }

		// One frame: the recording's texts that are due, the engine's frame, then the HUD painted
		// once more into a draw list of its own. The seconds of the match's tick and of that paint.
		double Frame()
		{
			const std::vector<FRoomRecording::FText>& Texts = Recording.Texts();
			const double Now = Clock.GetSeconds() - Start;
			while (!Texts.empty() && Texts[Next].AtSeconds + Loops * FRoomRecording::LoopSeconds <= Now)
			{
				Match->Inbox.Add(FromUtf8(Texts[Next].Stamped(Match->ServerNowMs())));
				if (++Next == Texts.size())
				{
					Next = 0;
					++Loops;
				}
			}
			Stopwatch.Take();
			Game->Tick(1, FrameSeconds);
			Clock.Advance(FrameSeconds);
			double Seconds = Stopwatch.Take();
			if (UQIRNMatchHud* Hud = Match->Hud.Get())
			{
				const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform());
				const double Began = FFrameStopwatch::ThreadSeconds();
				Elements.ResetElementList();
				Hud->Paint(FPaintArgs(), Geometry, FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f), Elements, 0, FWidgetStyle(), true);
				Seconds += FFrameStopwatch::ThreadSeconds() - Began;
			}
			return Seconds;
		}

		// What the HUD drew in the last frame.
		int32 DrawnElements() const { return Elements.GetDrawElements().Num(); }

		// Whether the match still plays: bound to its world and connected.
		bool IsPlaying() const { return UQIRNMatch::GetActive(Game->World()) == Match && Match->bConnected; }

	private:
		// Declared first: the clock outlives the game that reads it, and the stopwatch's first
		// marks come before the engine starts.
		FTestClock Clock{1000.0};
		FScopedTempDir Temp;
		FFrameStopwatch Stopwatch;
		const FRoomRecording& Recording;
		TUniquePtr<FWorldHarness> Game;
		FSlateWindowElementList Elements;
		UQIRNMatch* Match = nullptr;
		std::string Error;
		double Start = 0.0;
		size_t Next = 0;
		int Loops = 0;
	};

	struct FSize
	{
		const char* Name;
		int Players;
		int Intruders;
		int Entities;
	};
	// The room's mix of snapshot rows, at a quarter and in full.
	const FSize Small = {"MatchFrame/12", 4, 6, 2};
	const FSize Large = {"MatchFrame/48", 16, 24, 8};

	void MatchFrames(benchmark::State& State, const FRoomProcess* Room, FSize Size)
	{
		const FRoomRecording Recording(Size.Players, Size.Intruders, Size.Entities);
		FMatchRun Run(*Room, Recording);
		if (!Run.GetError().empty())
		{
			State.SkipWithError(Run.GetError().c_str());
			return;
		}
		for (auto _ : State)
		{
			State.SetIterationTime(Run.Frame());
		}
		if (!Run.IsPlaying())
		{
			State.SkipWithError("the match ended during the run");
		}
		State.counters["actors"] = Recording.Actors();
		State.counters["drawn"] = Run.DrawnElements();
	}

	// The console's report, and the time per frame of each run by name.
	class FFrameReporter : public benchmark::ConsoleReporter
	{
	public:
		FFrameReporter() : ConsoleReporter(OO_Tabular) {}

		void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Each : Runs)
			{
				if (!Each.error_occurred && Each.iterations > 0)
				{
					// Manual time in seconds per iteration.
					Millis[Each.run_name.function_name] = Each.real_accumulated_time / static_cast<double>(Each.iterations) * 1000.0;
				}
			}
		}

		std::map<std::string, double> Millis;
	};

	// Ten simulated minutes with 48 actors: resident memory and time per frame in the first and
	// the last minute. False when the match did not play to the end.
	bool Soak(const FRoomProcess& Room)
	{
		const FRoomRecording Recording(Large.Players, Large.Intruders, Large.Entities);
		FMatchRun Run(Room, Recording);
		if (!Run.GetError().empty())
		{
			std::printf("soak: %s\n", Run.GetError().c_str());
			return false;
		}
		std::vector<long> Resident;
		std::vector<double> FrameMs;
		for (int Minute = 1; Minute <= SoakMinutes; ++Minute)
		{
			// The engine's record of the sounds played, kept for tests up to a bound, is no part of
			// the match.
			FAudioLog::Clear();
			double Seconds = 0.0;
			for (int Frame = 0; Frame < FramesPerMinute; ++Frame)
			{
				Seconds += Run.Frame();
			}
			const double Ms = Seconds * 1000.0 / FramesPerMinute;
			// What the match holds, not the garbage that the engine collects once a minute.
			CollectGarbage();
			Resident.push_back(ResidentBytes());
			FrameMs.push_back(Ms);
		}
		const long FirstBytes = Resident.front();
		const long LastBytes = Resident.back();
		std::printf("%d simulated minutes with %d actors:\n", SoakMinutes, Recording.Actors());
		std::printf("  resident memory after minute 1: %.1f MiB, after minute %d: %.1f MiB (%+.1f MiB)\n", FirstBytes / 1048576.0, SoakMinutes,
			LastBytes / 1048576.0, (LastBytes - FirstBytes) / 1048576.0);
		std::printf("  resident memory after each minute (MiB):");
		for (const long Bytes : Resident)
		{
			std::printf(" %.1f", Bytes / 1048576.0);
		}
		std::printf("\n  match frame in each minute (ms):");
		for (const double Ms : FrameMs)
		{
			std::printf(" %.3f", Ms);
		}
		std::printf("\n");
		if (!Run.IsPlaying())
		{
			std::printf("soak: the match ended before the last minute\n");
			return false;
		}
		return true;
	}
}

int main(int Argc, char** Argv)
{
	// Before anything starts a thread.
	const FRoomProcess Room;
	if (!Room.IsRunning())
	{
		std::fprintf(stderr, "MatchFrameBenchmark: the stand-in room did not start\n");
		return 1;
	}
	setenv("QIRN_ROOT", QIRN_PROJECT_DIR, 0);

	for (const FSize& Size : {Small, Large})
	{
		benchmark::RegisterBenchmark(Size.Name, MatchFrames, &Room, Size)
			->UseManualTime()
			->Iterations(MeasuredFrames)
			->Unit(benchmark::kMillisecond);
	}
	benchmark::Initialize(&Argc, Argv);
	FFrameReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	const auto SmallMs = Reporter.Millis.find(Small.Name);
	const auto LargeMs = Reporter.Millis.find(Large.Name);
	if (SmallMs == Reporter.Millis.end() || LargeMs == Reporter.Millis.end())
	{
		std::fprintf(stderr, "MatchFrameBenchmark: a size did not run\n");
		return 1;
	}
	const double Ratio = LargeMs->second / SmallMs->second;
	std::printf("match frame (the match's tick and its HUD's paint), %d frames of 1/144 s:\n", MeasuredFrames);
	std::printf("  12 actors: %.3f ms per frame, %.1f%% of a 144 Hz frame (%.2f ms)\n", SmallMs->second, SmallMs->second * 100.0 / FrameBudgetMs,
		FrameBudgetMs);
	std::printf("  48 actors: %.3f ms per frame, %.1f%% of a 144 Hz frame (goal: at most %.2f ms) %s\n", LargeMs->second,
		LargeMs->second * 100.0 / FrameBudgetMs, GoalMs, LargeMs->second <= GoalMs ? "met" : "MISSED");
	std::printf("  ratio 48 / 12: %.2f (goal: at most %.1f) %s\n", Ratio, GoalRatio, Ratio <= GoalRatio ? "met" : "MISSED");
	std::fflush(stdout);
	return Soak(Room) ? 0 : 1;
}
