/*
 * Records audio events in a bounded list and, when asked, prints the starts to stdout. Record only
 * appends; once StartPrinting has run, a core ticker calls PrintPending, which handles everything
 * from FirstUnprinted on as one batch. Trimming, clearing and printing must all keep that index in
 * line with the entries.
 */
#include "Audio/AudioLog.h"

#include "Components/AudioComponent.h"
#include "Containers/StringConv.h"
#include "Containers/Ticker.h"

#include <cstdio>

namespace
{
	// The log keeps the newest entries only, so that a long game does not grow it without end.
	constexpr int32 MaxEntries = 65536;

	struct FAudioLogState
	{
		TArray<FAudioLogEntry> Entries;
		// Entries from this index on are not printed yet.
		int32 FirstUnprinted = 0;
		bool bPrinting = false;
		FTSTicker::FDelegateHandle PrintTicker;
	};

	FAudioLogState& State()
	{
		static FAudioLogState Log;
		return Log;
	}

	// A component's start that a later entry of the same batch restarts or stops was never heard.
	bool IsSuperseded(const TArray<FAudioLogEntry>& Entries, int32 Index)
	{
		const UAudioComponent* Component = Entries[Index].Component.Get();
		// A component that is gone cannot be matched with later entries, so its start is still
		// printed.
		if (!Component)
		{
			return false;
		}
		// For start, start of one component only the second is printed; for start, stop neither
		// is.
		for (int32 Later = Index + 1; Later < Entries.Num(); ++Later)
		{
			const FAudioLogEntry& Entry = Entries[Later];
			if (Entry.Component.Get() == Component && (Entry.Event == EAudioLogEvent::Started || Entry.Event == EAudioLogEvent::Stopped))
			{
				return true;
			}
		}
		return false;
	}

	void PrintPending()
	{
		FAudioLogState& Log = State();
		for (int32 Index = Log.FirstUnprinted; Index < Log.Entries.Num(); ++Index)
		{
			if (Log.Entries[Index].Event == EAudioLogEvent::Started && !IsSuperseded(Log.Entries, Index))
			{
				const FString Line = TEXT("AudioLog: ") + FAudioLog::Describe(Log.Entries[Index]);
				std::printf("%s\n", FTCHARToUTF8(*Line).Get());
			}
		}
		std::fflush(stdout);
		// Skipped entries count as handled too, so they are not looked at again.
		Log.FirstUnprinted = Log.Entries.Num();
	}
}

void FAudioLog::Record(const FAudioLogEntry& Entry)
{
	FAudioLogState& Log = State();
	if (Log.Entries.Num() >= MaxEntries)
	{
		const int32 Dropped = MaxEntries / 2;
		Log.Entries.RemoveAt(0, Dropped);
		// The index moves with the entries: after dropping 32768, 60000 becomes 27232, while 10000
		// becomes 0 as its unprinted entries up to there are gone.
		Log.FirstUnprinted = FMath::Max(Log.FirstUnprinted - Dropped, 0);
	}
	Log.Entries.Add(Entry);
}

// Refers to the live list, which Record and Clear change.
const TArray<FAudioLogEntry>& FAudioLog::GetEntries()
{
	return State().Entries;
}

TArray<FAudioLogEntry> FAudioLog::GetStarted(const FString& AssetPath)
{
	TArray<FAudioLogEntry> Started;
	for (const FAudioLogEntry& Entry : State().Entries)
	{
		if (Entry.Event == EAudioLogEvent::Started && Entry.AssetPath == AssetPath)
		{
			Started.Add(Entry);
		}
	}
	return Started;
}

void FAudioLog::Clear()
{
	State().Entries.Empty();
	// An old index would make the next entries pass as already printed.
	State().FirstUnprinted = 0;
}

void FAudioLog::StartPrinting()
{
	FAudioLogState& Log = State();
	if (Log.bPrinting)
	{
		return;
	}
	Log.bPrinting = true;
	// Entries recorded before printing began are not printed.
	Log.FirstUnprinted = Log.Entries.Num();
	Log.PrintTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([](float) {
		PrintPending();
		// Returning true keeps the ticker running.
		return true;
	}));
}

void FAudioLog::StopPrinting()
{
	FAudioLogState& Log = State();
	if (!Log.bPrinting)
	{
		return;
	}
	// Prints what came in since the last tick before the ticker goes.
	PrintPending();
	FTSTicker::RemoveTicker(Log.PrintTicker);
	Log.bPrinting = false;
}

FString FAudioLog::Describe(const FAudioLogEntry& Entry)
{
	FString Text = TEXT("start ") + Entry.AssetPath;
	// A sound at (1, 2, 3) gives " at (1.0, 2.0, 3.0)", and a 2D one has no position.
	Text += Entry.b2D ? FString(TEXT(" 2D")) : FString::Printf(TEXT(" at (%.1f, %.1f, %.1f)"), Entry.Location.X, Entry.Location.Y, Entry.Location.Z);
	Text += FString::Printf(TEXT(" volume %.3f pitch %.3f"), Entry.Volume, Entry.Pitch);
	if (Entry.FadeSeconds > 0.0f)
	{
		Text += FString::Printf(TEXT(" fade-in %.1f s to %.2f"), Entry.FadeSeconds, Entry.FadeLevel);
	}
	return Text;
}
