#pragma once

#include "CoreTypes.h"

// The project's name: "UnrealGame" until the primary game module's IMPLEMENT_PRIMARY_GAME_MODULE
// copies its own name in during static initialisation.
extern TCHAR GInternalProjectName[64];

// Application-wide state: the frame times the engine loop sets and the project's identity.
class FApp
{
public:
	static const TCHAR* GetProjectName() { return GInternalProjectName; }
	// Copies at most 63 characters; a null name leaves the buffer as it is.
	static void SetProjectName(const TCHAR* InProjectName);

	// Always a game: the layer has no editor, server-only or commandlet modes.
	static bool IsGame() { return true; }

	static double GetDeltaTime() { return DeltaTime; }
	static void SetDeltaTime(double Seconds) { DeltaTime = Seconds; }
	static double GetCurrentTime() { return CurrentTime; }
	static void SetCurrentTime(double Seconds) { CurrentTime = Seconds; }

	// The fixed frame step, used when UseFixedTimeStep() is on (the executable's default).
	static double GetFixedDeltaTime() { return FixedDeltaTime; }
	static void SetFixedDeltaTime(double Seconds) { FixedDeltaTime = Seconds; }
	static bool UseFixedTimeStep() { return bUseFixedTimeStep; }
	static void SetUseFixedTimeStep(bool bVal) { bUseFixedTimeStep = bVal; }
	// Benchmarking runs frames unpaced at the fixed step.
	static bool IsBenchmarking() { return bIsBenchmarking; }
	static void SetBenchmarking(bool bVal) { bIsBenchmarking = bVal; }

private:
	static inline double DeltaTime = 1.0 / 30.0;
	static inline double CurrentTime = 0.0;
	static inline double FixedDeltaTime = 1.0 / 30.0;
	static inline bool bUseFixedTimeStep = false;
	static inline bool bIsBenchmarking = false;
};
