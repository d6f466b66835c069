/*
 * Live recorders form a stack through Installed and Previous, and each entry goes to all recorders
 * on it, so they must be destroyed in reverse order of construction.
 */
#include "HAL/ConsoleVariableRecorder.h"

std::atomic<FConsoleVariableRecorder*> FConsoleVariableRecorder::Installed{nullptr};

FConsoleVariableRecorder::FConsoleVariableRecorder()
	: Previous(Installed.exchange(this))
{
}

FConsoleVariableRecorder::~FConsoleVariableRecorder()
{
	Installed.store(Previous);
}

void FConsoleVariableRecorder::Record(const FString& Name, const FString& Value, EConsoleVariableFlags SetBy)
{
	for (FConsoleVariableRecorder* Recorder = Installed.load(); Recorder; Recorder = Recorder->Previous)
	{
		Recorder->Entries.Add(FEntry{Name, Value, SetBy});
	}
}
