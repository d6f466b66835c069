/*
 * Turns snapshot messages into stored frames and gives back blended rows for a point in time.
 * IngestSnapshot reads three arrays of rows into a frame, updates the smoothed clock offset and
 * adds the frame to Snapshots, with a players-only copy in KillcamHistory. The Sample methods
 * share one template, which finds the frames around a server time in the list it is given and
 * blends position and yaw by row id. Unreadable rows are dropped singly, so the rest of a message
 * still counts.
 */
#include "QIRNMatch.h"

#include "HAL/PlatformTime.h"
#include "QIRNJson.h"
#include "QIRNRules.h"

namespace
{
	constexpr int32 MaxSnapshots = 30;
	constexpr double KillcamWindowMs = 9000.0;
	// A room sends about 20 snapshots a second: nine seconds of them with room to spare.
	constexpr int32 MaxKillcamFrames = 600;
	// Least lengths: longer rows are accepted, and a player row may carry its team as an eleventh
	// value.
	constexpr int32 PlayerRowLength = 10;
	constexpr int32 EnemyRowLength = 8;
	constexpr int32 EntityRowLength = 9;

	using FRow = TArray<TSharedPtr<FJsonValue>>;

	// A value that is no number reads as 0.
	int32 RowInt(const FRow& Row, int32 Index)
	{
		int32 Value = 0;
		QIRNJson::ReadInt(Row[Index], Value);
		return Value;
	}

	float RowFloat(const FRow& Row, int32 Index)
	{
		float Value = 0.0f;
		QIRNJson::ReadFloat(Row[Index], Value);
		return Value;
	}

	// A row needs its length and a numeric id.
	bool ReadRowStart(const FRow& Row, int32 MinLength, int32& OutId)
	{
		return Row.Num() >= MinLength && QIRNJson::ReadInt(Row[0], OutId);
	}

	bool ReadRow(const FRow& Row, FQIRNSnapPlayer& Out)
	{
		if (!ReadRowStart(Row, PlayerRowLength, Out.Id))
		{
			return false;
		}
		Out.Aux = RowInt(Row, 1);
		Out.Position = QIRNRules::VectorFromJson(Row, 2);
		Out.Yaw = RowFloat(Row, 5);
		Out.Pitch = RowFloat(Row, 6);
		Out.Flags = RowInt(Row, 7);
		Out.WeaponIndex = RowInt(Row, 8);
		Out.Hp = RowFloat(Row, 9);
		Out.Team = -1;
		if (Row.Num() > PlayerRowLength)
		{
			QIRNJson::ReadInt(Row[PlayerRowLength], Out.Team);
		}
		return true;
	}

	bool ReadRow(const FRow& Row, FQIRNSnapEnemy& Out)
	{
		if (!ReadRowStart(Row, EnemyRowLength, Out.Id))
		{
			return false;
		}
		Out.Kind = RowInt(Row, 1);
		Out.Position = QIRNRules::VectorFromJson(Row, 2);
		Out.Yaw = RowFloat(Row, 5);
		Out.State = RowInt(Row, 6);
		Out.Aux = RowFloat(Row, 7);
		return true;
	}

	bool ReadRow(const FRow& Row, FQIRNSnapEntity& Out)
	{
		if (!ReadRowStart(Row, EntityRowLength, Out.Id))
		{
			return false;
		}
		Out.Kind = RowInt(Row, 1);
		Out.Team = RowInt(Row, 2);
		Out.Owner = RowInt(Row, 3);
		Out.Position = QIRNRules::VectorFromJson(Row, 4);
		Out.Yaw = RowFloat(Row, 7);
		Out.Aux = RowFloat(Row, 8);
		return true;
	}

	// The type of Out picks the ReadRow overload; a missing array leaves Out as it was.
	template<typename TRowType>
	void ReadRows(const TSharedPtr<FJsonObject>& Message, const TCHAR* Key, TArray<TRowType>& Out)
	{
		const TArray<TSharedPtr<FJsonValue>>* Rows = QIRNJson::GetArray(Message, Key);
		if (!Rows)
		{
			return;
		}
		for (const TSharedPtr<FJsonValue>& Element : *Rows)
		{
			const TArray<TSharedPtr<FJsonValue>>* Row = nullptr;
			TRowType Parsed;
			if (Element.IsValid() && Element->TryGetArray(Row) && Row && ReadRow(*Row, Parsed))
			{
				Out.Add(Parsed);
			}
		}
	}

	// The yaw difference brought into -pi..pi, so that a body turns through the smaller angle.
	float ShortestTurn(float Difference)
	{
		constexpr float Pi = UE_PI;
		constexpr float TwoPi = 2.0f * UE_PI;
		if (Difference < -Pi)
		{
			// A difference of -4 is 0.858 past -pi, so it becomes pi - 0.858 = 2.283, the same
			// heading reached the other way round. A remainder of 0 stays at -pi.
			const float Wrapped = FMath::Fmod(-Pi - Difference, TwoPi);
			return Wrapped == 0.0f ? -Pi : Pi - Wrapped;
		}
		if (Difference > Pi)
		{
			const float Wrapped = FMath::Fmod(Difference - Pi, TwoPi);
			return Wrapped == 0.0f ? Pi : Wrapped - Pi;
		}
		return Difference;
	}

	// One sampler for the three row kinds: the rows of the newer of the two frames around TimeMs,
	// moved and turned from the older frame's rows of the same ids.
	template<typename TRowType>
	void SampleRows(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TArray<TRowType> FQIRNSnapFrame::*Rows, TMap<int32, TRowType>& Out)
	{
		Out.Reset();
		if (Frames.Num() == 0)
		{
			return;
		}
		// These ends stay when no neighbouring pair encloses TimeMs. Past the last frame Alpha
		// then clamps to 1 and the newest rows come out as they are.
		const FQIRNSnapFrame* Older = &Frames[0];
		const FQIRNSnapFrame* Newer = &Frames.Last();
		for (int32 Index = 0; Index + 1 < Frames.Num(); ++Index)
		{
			if (Frames[Index].ServerMs <= TimeMs && TimeMs <= Frames[Index + 1].ServerMs)
			{
				Older = &Frames[Index];
				Newer = &Frames[Index + 1];
				break;
			}
		}
		const double Span = Newer->ServerMs - Older->ServerMs;
		// For frames at 1000 and 1050, TimeMs 1020 gives 20 / 50 = 0.4. Equal stamps, or a list of
		// one frame, give 1 instead of a division by zero.
		const float Alpha = Span > 0.0 ? static_cast<float>(FMath::Clamp((TimeMs - Older->ServerMs) / Span, 0.0, 1.0)) : 1.0f;

		TMap<int32, const TRowType*> OlderRows;
		for (const TRowType& Row : Older->*Rows)
		{
			OlderRows.Add(Row.Id, &Row);
		}
		for (const TRowType& Row : Newer->*Rows)
		{
			const TRowType* const* Found = OlderRows.Find(Row.Id);
			// An id the older frame lacks starts from its own row and so appears in place; an id
			// that only the older frame has is left out.
			const TRowType& From = Found ? **Found : Row;
			// Everything but position and yaw is taken unblended from the newer row.
			TRowType Sampled = Row;
			Sampled.Position = From.Position + (Row.Position - From.Position) * Alpha;
			Sampled.Yaw = From.Yaw + Alpha * ShortestTurn(Row.Yaw - From.Yaw);
			Out.Add(Row.Id, Sampled);
		}
	}
}

void UQIRNMatch::IngestSnapshot(const TSharedPtr<FJsonObject>& Message)
{
	const double NowMs = FPlatformTime::Seconds() * 1000.0;
	const double Tm = QIRNJson::GetNumber(Message, TEXT("tm"), NowMs);
	const double Measured = Tm - NowMs;
	// Server time minus local time. The first message sets it; later ones pull it a tenth of the
	// way, so an offset of 100 and a measured 150 give 105.
	ClockOffset = bClockSynced ? ClockOffset * 0.9 + Measured * 0.1 : Measured;
	bClockSynced = true;

	FQIRNSnapFrame Frame;
	Frame.ClientMs = NowMs;
	Frame.ServerMs = Tm;
	ReadRows(Message, TEXT("p"), Frame.Players);
	ReadRows(Message, TEXT("e"), Frame.Enemies);
	ReadRows(Message, TEXT("x"), Frame.Entities);

	// Copied before Frame is moved into Snapshots below, which empties it.
	FQIRNSnapFrame History;
	History.ServerMs = Tm;
	History.Players = Frame.Players;
	KillcamHistory.Add(MoveTemp(History));
	Snapshots.Add(MoveTemp(Frame));
	if (Snapshots.Num() > MaxSnapshots)
	{
		Snapshots.RemoveAt(0, Snapshots.Num() - MaxSnapshots);
	}

	// Only frames of the last nine seconds before this one stay, wherever they lie in the list, so
	// that one bogus time stamp or a clock that jumps back cannot stop the trimming.
	const int32 Newest = KillcamHistory.Num() - 1;
	// Closes the gaps in place: Kept never passes Index, so no unread frame is overwritten. With
	// Tm at 20000, stamps from 11000 to 20000 stay.
	int32 Kept = 0;
	for (int32 Index = 0; Index < Newest; ++Index)
	{
		const double Ms = KillcamHistory[Index].ServerMs;
		if (Ms >= Tm - KillcamWindowMs && Ms <= Tm)
		{
			if (Kept != Index)
			{
				KillcamHistory[Kept] = MoveTemp(KillcamHistory[Index]);
			}
			++Kept;
		}
	}
	// The new frame goes behind the kept ones whatever its stamp; the test avoids moving it onto
	// itself.
	if (Kept != Newest)
	{
		KillcamHistory[Kept] = MoveTemp(KillcamHistory[Newest]);
	}
	KillcamHistory.SetNum(Kept + 1);
	// The window alone sets no limit to the count, since many frames can carry nearly the same
	// stamp.
	if (KillcamHistory.Num() > MaxKillcamFrames)
	{
		KillcamHistory.RemoveAt(0, KillcamHistory.Num() - MaxKillcamFrames);
	}
}

void UQIRNMatch::SamplePlayers(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapPlayer>& Out)
{
	SampleRows(Frames, TimeMs, &FQIRNSnapFrame::Players, Out);
}

void UQIRNMatch::SampleEnemies(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapEnemy>& Out)
{
	SampleRows(Frames, TimeMs, &FQIRNSnapFrame::Enemies, Out);
}

void UQIRNMatch::SampleEntities(const TArray<FQIRNSnapFrame>& Frames, double TimeMs, TMap<int32, FQIRNSnapEntity>& Out)
{
	SampleRows(Frames, TimeMs, &FQIRNSnapFrame::Entities, Out);
}
