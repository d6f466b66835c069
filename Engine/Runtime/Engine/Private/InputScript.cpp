/*
 * Plays timed input from a text script through Slate, as if it came from real devices. Each line
 * holds a time in seconds, an action and a key, and for an axis also a value. Parse turns good
 * lines into steps sorted by time and records a problem for each bad one. Play is then called with
 * the current time and sends the steps that have come due, with NextStep marking how far it has
 * got.
 */
#include "InputScript.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Input/Events.h"
#include "Misc/FileHelper.h"

namespace
{
	// A script is a few lines typed by hand; anything far larger is not one.
	constexpr int64 MaxScriptBytes = 1024 * 1024;
	// Frame times add up in floating point: a step this close to the clock is due.
	constexpr double DueTolerance = 1e-4;

	// Digits with at most one '.', optionally signed, into Out.
	bool ReadNumber(const FString& Text, double& Out)
	{
		// Atod does not report bad text, so a typing error would otherwise pass as a number.
		if (!Text.IsNumeric())
		{
			return false;
		}
		Out = FCString::Atod(*Text);
		return true;
	}

	// The step of one line's words, or the fault.
	bool ReadStep(const TArray<FString>& Words, FInputScript::FStep& Step, FString& Fault)
	{
		// Words[0] exists because Parse skips lines without words.
		if (!ReadNumber(Words[0], Step.Seconds) || Step.Seconds < 0.0)
		{
			Fault = FString::Printf(TEXT("\"%s\" is not a time in seconds"), *Words[0]);
			return false;
		}
		if (Words.Num() < 2)
		{
			Fault = TEXT("no action after the time");
			return false;
		}
		const FString& Action = Words[1];
		if (Action == TEXT("down") || Action == TEXT("up"))
		{
			Step.Action = Action == TEXT("down") ? FInputScript::EAction::Down : FInputScript::EAction::Up;
			if (Words.Num() != 3)
			{
				Fault = FString::Printf(TEXT("%s takes one key"), *Action);
				return false;
			}
		}
		else if (Action == TEXT("axis"))
		{
			Step.Action = FInputScript::EAction::Axis;
			double Value = 0.0;
			if (Words.Num() != 4 || !ReadNumber(Words[3], Value))
			{
				Fault = TEXT("axis takes a key and a number");
				return false;
			}
			Step.Value = static_cast<float>(Value);
		}
		else
		{
			Fault = FString::Printf(TEXT("unknown action \"%s\" (down, up or axis)"), *Action);
			return false;
		}
		// Each action branch has checked its word count by now, so Words[2] exists.
		Step.Key = FKey(*Words[2]);
		if (!Step.Key.IsValid())
		{
			Fault = FString::Printf(TEXT("unknown key \"%s\""), *Words[2]);
			return false;
		}
		if (Step.Key.IsAxis2D())
		{
			Fault = FString::Printf(TEXT("%s is a 2D axis: use its X and Y keys"), *Words[2]);
			return false;
		}
		const bool bAxisKey = Step.Key.IsAxis1D();
		// Key and action must agree: MouseX with down is refused, and so is W with axis.
		if (bAxisKey != (Step.Action == FInputScript::EAction::Axis))
		{
			Fault = FString::Printf(bAxisKey ? TEXT("%s is an axis: use axis") : TEXT("%s is no axis: use down or up"), *Words[2]);
			return false;
		}
		return true;
	}
}

void FInputScript::Parse(const FString& Text)
{
	Steps.Reset();
	Problems.Reset();
	NextStep = 0;
	TArray<FString> Lines;
	// Empty lines are kept so that Index + 1 matches the line number in the file.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		FString Line = Lines[Index];
		int32 Comment = INDEX_NONE;
		if (Line.FindChar(TEXT('#'), Comment))
		{
			Line.LeftInline(Comment);
		}
		Line.ReplaceInline(TEXT("\t"), TEXT(" "));
		// Files with Windows line ends leave a carriage return on each line, which would otherwise
		// become part of the last word.
		Line.ReplaceInline(TEXT("\r"), TEXT(" "));
		TArray<FString> Words;
		Line.ParseIntoArray(Words, TEXT(" "), true);
		if (Words.IsEmpty())
		{
			continue;
		}
		FStep Step;
		FString Fault;
		if (ReadStep(Words, Step, Fault))
		{
			Steps.Add(Step);
		}
		else
		{
			Problems.Add(FString::Printf(TEXT("line %d: %s"), Index + 1, *Fault));
		}
	}
	// Times count from the start, not from the previous step, so lines may come in any order. The
	// stable sort keeps file order for equal times, so a down written before an up at 2.0 still
	// comes first.
	Steps.StableSort([](const FStep& A, const FStep& B) { return A.Seconds < B.Seconds; });
}

bool FInputScript::Load(const FString& Path)
{
	const int64 Size = IFileManager::Get().FileSize(*Path);
	FString Text;
	// A missing file reports a negative size. The size is checked before loading, so an oversized
	// file is never read into memory.
	if (Size < 0 || Size > MaxScriptBytes || !FFileHelper::LoadFileToString(Text, *Path))
	{
		// Parsing empty text drops the steps of an earlier script; it also clears Problems, so the
		// new one must be added afterwards.
		Parse(FString());
		Problems.Add(Size > MaxScriptBytes ? TEXT("larger than 1 MiB") : TEXT("cannot be read"));
		return false;
	}
	Parse(Text);
	// True means only that the file was read; lines that failed are listed in Problems.
	return true;
}

void FInputScript::Play(double Seconds)
{
	// NextStep does not move here, so steps that come due before Slate is ready are sent by a
	// later call.
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& App = FSlateApplication::Get();
	// A late call sends all overdue steps in order. Ten frames of 0.1 can sum to just under 1.0,
	// and the tolerance still lets a step at 1.0 through.
	while (NextStep < Steps.Num() && Steps[NextStep].Seconds <= Seconds + DueTolerance)
	{
		// NextStep moves on before the event is sent, so a handler that calls Play again does not
		// repeat this step.
		const FStep& Step = Steps[NextStep++];
		switch (Step.Action)
		{
		case EAction::Down:
			// Slate takes mouse buttons as pointer events, which need a position, so the current
			// cursor position is used.
			if (Step.Key.IsMouseButton())
			{
				App.ProcessMouseButtonDownEvent(FPointerEvent(App.GetCursorPos(), Step.Key));
			}
			else
			{
				App.ProcessKeyDownEvent(FKeyEvent(Step.Key));
			}
			break;
		case EAction::Up:
			if (Step.Key.IsMouseButton())
			{
				App.ProcessMouseButtonUpEvent(FPointerEvent(App.GetCursorPos(), Step.Key));
			}
			else
			{
				App.ProcessKeyUpEvent(FKeyEvent(Step.Key));
			}
			break;
		case EAction::Axis:
			App.ProcessAnalogInputEvent(FAnalogInputEvent(Step.Key, Step.Value));
			break;
		}
	}
}
