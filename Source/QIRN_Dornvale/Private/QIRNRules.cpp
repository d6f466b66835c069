/*
 * Answers questions about the game rules held in a JSON document, and converts vectors and string
 * lists to and from JSON. Lookups by id go through GetEntry, which finds the section and then the
 * id in it, and the callers supply a default for data that is not there. The functions keep no
 * state: rule lookups read the FQIRNRulesData they are given, while level costs and the level cap
 * are fixed here in code.
 */
#include "QIRNRules.h"

#include "QIRNJson.h"

#include <cmath>

namespace
{
	constexpr int32 MaxLevel = 55;

	// Experience needed to leave Level.
	int64 LevelCost(int32 Level)
	{
		// Level 1 costs 800, level 2 costs 860, and each further level 60 more.
		return 740 + 60 * static_cast<int64>(Level);
	}

	FString GetEntryString(const TCHAR* Section, const FString& Id, const TCHAR* Key, const FString& Default, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetString(QIRNRules::GetEntry(Section, Id, Rules), Key, Default);
	}
}

namespace QIRNRules
{
	TSharedPtr<FJsonObject> GetSection(const FString& Key, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetObject(Rules.GetDocument(), Key);
	}

	// An empty id gives a null object without a look at the document.
	TSharedPtr<FJsonObject> GetEntry(const FString& Section, const FString& Id, const FQIRNRulesData& Rules)
	{
		if (Id.IsEmpty())
		{
			return TSharedPtr<FJsonObject>();
		}
		return QIRNJson::GetObject(GetSection(Section, Rules), Id);
	}

	int32 GetFlag(const FString& Name, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetInt(GetSection(TEXT("flags"), Rules), Name, 0);
	}

	const TArray<FString>& GetGunKeys(const FQIRNRulesData& Rules)
	{
		return Rules.GetGunKeys();
	}

	const FQIRNMoveTuning& GetMoveTuning(const FQIRNRulesData& Rules)
	{
		return Rules.GetMoveTuning();
	}

	bool GetModeBool(const FString& Mode, const FString& Key, bool bDefault, const FQIRNRulesData& Rules)
	{
		bool bValue = bDefault;
		// bValue goes in holding the default, which stands unless ReadBool writes to it.
		QIRNJson::ReadBool(QIRNJson::GetField(GetEntry(TEXT("modes"), Mode, Rules), Key), bValue);
		return bValue;
	}

	double GetModeNumber(const FString& Mode, const FString& Key, double Default, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetNumber(GetEntry(TEXT("modes"), Mode, Rules), Key, Default);
	}

	FString GetModeKind(const FString& Mode, const FQIRNRulesData& Rules)
	{
		return GetEntryString(TEXT("modes"), Mode, TEXT("kind"), TEXT("team"), Rules);
	}

	// A mode without a name shows its id in capitals.
	FString GetModeName(const FString& Mode, const FQIRNRulesData& Rules)
	{
		return GetEntryString(TEXT("modes"), Mode, TEXT("name"), Mode.ToUpper(), Rules);
	}

	FString GetMapName(const FString& Map, const FQIRNRulesData& Rules)
	{
		return GetEntryString(TEXT("maps"), Map, TEXT("name"), FString(), Rules);
	}

	FString GetMedalName(const FString& Medal, const FQIRNRulesData& Rules)
	{
		return GetEntryString(TEXT("medals"), Medal, TEXT("name"), FString(), Rules);
	}

	int32 GetMedalXp(const FString& Medal, const FQIRNRulesData& Rules)
	{
		return QIRNJson::GetInt(GetEntry(TEXT("medals"), Medal, Rules), TEXT("xp"), 0);
	}

	// A streak listed at 5 kills needs 4 with the hardline perk, and the result is never below 2.
	// An unknown streak costs 99 whatever the perks.
	int32 GetStreakKills(const FString& Streak, const TArray<FString>& Perks, const FQIRNRulesData& Rules)
	{
		const TSharedPtr<FJsonObject> Entry = GetEntry(TEXT("streaks"), Streak, Rules);
		if (!Entry.IsValid())
		{
			return 99;
		}
		// Wider than int32, so that one fewer than the lowest count stays defined.
		int64 Kills = QIRNJson::GetInt(Entry, TEXT("kills"), 99);
		// FString equality ignores case, so Hardline matches as well.
		if (Perks.Contains(TEXT("hardline")))
		{
			--Kills;
		}
		return static_cast<int32>(FMath::Max<int64>(Kills, 2));
	}

	FString GetStreakName(const FString& Streak, const FQIRNRulesData& Rules)
	{
		return GetEntryString(TEXT("streaks"), Streak, TEXT("name"), Streak.ToUpper(), Rules);
	}

	// The built-in names serve when the index is outside the array, when the element is not an
	// object, or as the default for the field. They are the same for the short and the long form.
	FString GetTeamName(int32 Team, bool bShort, const FQIRNRulesData& Rules)
	{
		const FString BuiltIn = Team == 0 ? TEXT("WATCH") : TEXT("RAIDERS");
		const TArray<TSharedPtr<FJsonValue>>* Teams = QIRNJson::GetArray(Rules.GetDocument(), TEXT("teams"));
		if (!Teams || !Teams->IsValidIndex(Team))
		{
			return BuiltIn;
		}
		const TSharedPtr<FJsonValue>& Element = (*Teams)[Team];
		const TSharedPtr<FJsonObject>* TeamObject = nullptr;
		if (!Element.IsValid() || !Element->TryGetObject(TeamObject))
		{
			return BuiltIn;
		}
		return QIRNJson::GetString(*TeamObject, bShort ? TEXT("short") : TEXT("name"), BuiltIn);
	}

	// Pays for one level at a time out of the total. With 1000 XP, 800 goes on level 1 and 200 is
	// left at level 2, where progress is 200 / 860, about 0.23. Negative totals count as 0,
	// progress at level 55 is 1, and OutProgress may be null.
	int32 LevelFromXp(int64 TotalXp, float* OutProgress)
	{
		int64 Remaining = FMath::Max<int64>(TotalXp, 0);
		int32 Level = 1;
		while (Level < MaxLevel && Remaining >= LevelCost(Level))
		{
			Remaining -= LevelCost(Level);
			++Level;
		}
		if (OutProgress)
		{
			*OutProgress = Level < MaxLevel ? static_cast<float>(static_cast<double>(Remaining) / static_cast<double>(LevelCost(Level))) : 1.0f;
		}
		return Level;
	}

	// Starting at FirstIndex lets a vector sit inside a longer array. Too few elements from there
	// give the zero vector.
	FVector VectorFromJson(const TArray<TSharedPtr<FJsonValue>>& Array, int32 FirstIndex)
	{
		// The sum is made in 64 bits so that a FirstIndex near the int32 limit cannot wrap round
		// and pass the check.
		if (FirstIndex < 0 || static_cast<int64>(FirstIndex) + 3 > Array.Num())
		{
			return FVector::ZeroVector;
		}
		// Centimetres per wire axis; an element that is no number, or whose centimetres overflow,
		// counts as 0.
		double Centimetres[3] = {0.0, 0.0, 0.0};
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			double Metres = 0.0;
			if (QIRNJson::ReadNumber(Array[FirstIndex + Axis], Metres) && std::isfinite(Metres * 100.0))
			{
				Centimetres[Axis] = Metres * 100.0;
			}
		}
		// On the wire the up axis comes second, so the last two swap: [1, 2, 3] in metres becomes
		// (100, 300, 200).
		return FVector(Centimetres[0], Centimetres[2], Centimetres[1]);
	}

	TArray<TSharedPtr<FJsonValue>> VectorToJson(const FVector& Vector)
	{
		// Whole centimetres, halves upward, divided (not multiplied by 0.01) so that the metres are
		// the nearest doubles to their decimals and are written as such.
		const auto Metres = [](double Centimetres)
		{
			const double Rounded = FMath::RoundToDouble(Centimetres);
			// JSON has no way to write infinity or NaN, so those become 0.
			return std::isfinite(Rounded) ? Rounded / 100.0 : 0.0;
		};
		TArray<TSharedPtr<FJsonValue>> Array;
		// The same axis swap as in VectorFromJson: (123.4, 50, 200) is written as [1.23, 2, 0.5],
		// and the fraction of a centimetre is lost.
		Array.Add(MakeShared<FJsonValueNumber>(Metres(Vector.X)));
		Array.Add(MakeShared<FJsonValueNumber>(Metres(Vector.Z)));
		Array.Add(MakeShared<FJsonValueNumber>(Metres(Vector.Y)));
		return Array;
	}

	// Elements that ReadString refuses are dropped, so the result can be shorter than the JSON
	// array and its indices need not line up with it.
	TArray<FString> GetStringArray(const TSharedPtr<FJsonObject>& Object, const FString& Key)
	{
		TArray<FString> Strings;
		if (const TArray<TSharedPtr<FJsonValue>>* Array = QIRNJson::GetArray(Object, Key))
		{
			for (const TSharedPtr<FJsonValue>& Element : *Array)
			{
				FString Text;
				if (QIRNJson::ReadString(Element, Text))
				{
					Strings.Add(MoveTemp(Text));
				}
			}
		}
		return Strings;
	}

	TArray<TSharedPtr<FJsonValue>> MakeJsonStringArray(const TArray<FString>& Strings)
	{
		TArray<TSharedPtr<FJsonValue>> Array;
		Array.Reserve(Strings.Num());
		for (const FString& Text : Strings)
		{
			Array.Add(MakeShared<FJsonValueString>(Text));
		}
		return Array;
	}
}
