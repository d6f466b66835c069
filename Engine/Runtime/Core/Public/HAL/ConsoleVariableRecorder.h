#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/IConsoleManager.h"

#include <atomic>

// Test hook: while an instance lives it records, in order, every console variable set that took
// effect (sets refused for their source or unreadable text are left out). Recorders nest; each
// one in place records.
class FConsoleVariableRecorder
{
public:
	struct FEntry
	{
		// The name as registered.
		FString Name;
		// The variable's GetString() after the set.
		FString Value;
		EConsoleVariableFlags SetBy;
	};

	FConsoleVariableRecorder();
	~FConsoleVariableRecorder();

	FConsoleVariableRecorder(const FConsoleVariableRecorder&) = delete;
	FConsoleVariableRecorder& operator=(const FConsoleVariableRecorder&) = delete;

	const TArray<FEntry>& GetEntries() const { return Entries; }
	void Reset() { Entries.Empty(); }

private:
	friend class FConsoleVariable;

	static void Record(const FString& Name, const FString& Value, EConsoleVariableFlags SetBy);

	static std::atomic<FConsoleVariableRecorder*> Installed;

	FConsoleVariableRecorder* Previous;
	TArray<FEntry> Entries;
};
