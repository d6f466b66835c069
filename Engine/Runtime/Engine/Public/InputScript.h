#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

// Input played from a text file for a headless run, one step a line:
//   <seconds> down <key>           a key or mouse button goes down
//   <seconds> up <key>             and up again
//   <seconds> axis <key> <value>   an analog key's new value
// with the seconds of game time counted by the engine loop, key names as FKey knows them, and "#"
// starting a comment. Steps go through the UI application's input path in the order of their
// times (the file's order for equal times).
class FInputScript
{
public:
	enum class EAction : uint8
	{
		Down,
		Up,
		Axis
	};
	struct FStep
	{
		double Seconds = 0.0;
		EAction Action = EAction::Down;
		FKey Key;
		float Value = 0.0f;
	};

	// Replaces the steps with those of Text. A faulty line gives no step and a problem
	// "line <n>: <what>".
	void Parse(const FString& Text);
	// Parses the file's text; false, with the problem, when it cannot be read.
	bool Load(const FString& Path);
	// Sends every step not sent yet whose time has come by Seconds.
	void Play(double Seconds);

	const TArray<FStep>& GetSteps() const { return Steps; }
	const TArray<FString>& GetProblems() const { return Problems; }

private:
	TArray<FStep> Steps;
	TArray<FString> Problems;
	int32 NextStep = 0;
};
