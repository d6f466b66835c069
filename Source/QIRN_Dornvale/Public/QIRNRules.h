#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "QIRNGun.h"
#include "QIRNLoadout.h"
#include "QIRNMoveTuning.h"
#include "QIRNRulesData.h"

// The accessors of the game's rules data. Each reads the rules it is given, by default the
// process's (FQIRNRulesData::Get), and answers its default when the file, a section or a key is
// missing or of another type. Game thread only. Guns are resolved in QIRNGun.h, player classes in
// QIRNLoadout.h.
namespace QIRNRules
{
	// The top-level object under Key, or null.
	TSharedPtr<FJsonObject> GetSection(const FString& Key, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// rules[Section][Id] as an object; null when missing and for an empty Id.
	TSharedPtr<FJsonObject> GetEntry(const FString& Section, const FString& Id, const FQIRNRulesData& Rules = FQIRNRulesData::Get());

	// The bit value of a player-state flag; 0 when the rules do not name it.
	int32 GetFlag(const FString& Name, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// Gun ids in file order: a gun's position is its index in the room's snapshots.
	const TArray<FString>& GetGunKeys(const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	const FQIRNMoveTuning& GetMoveTuning(const FQIRNRulesData& Rules = FQIRNRulesData::Get());

	bool GetModeBool(const FString& Mode, const FString& Key, bool bDefault, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	double GetModeNumber(const FString& Mode, const FString& Key, double Default, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// "team", "ffa" or "pve"; "team" when the rules do not say.
	FString GetModeKind(const FString& Mode, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The mode's display name, else the id in upper case.
	FString GetModeName(const FString& Mode, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	FString GetMapName(const FString& Map, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	FString GetMedalName(const FString& Medal, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	int32 GetMedalXp(const FString& Medal, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// Kills needed for the killstreak: one fewer with the perk "hardline", at least 2; 99 when the
	// streak is unknown or has no kill count.
	int32 GetStreakKills(const FString& Streak, const TArray<FString>& Perks, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The streak's display name, else the id in upper case.
	FString GetStreakName(const FString& Streak, const FQIRNRulesData& Rules = FQIRNRulesData::Get());
	// The team's full or short name; "WATCH" for team 0 and "RAIDERS" for any other without one.
	FString GetTeamName(int32 Team, bool bShort, const FQIRNRulesData& Rules = FQIRNRulesData::Get());

	// The experience level (1 to 55) of a total; OutProgress, when given, receives the fraction of
	// the current level done (0 to below 1; 1 at the cap).
	int32 LevelFromXp(int64 TotalXp, float* OutProgress = nullptr);

	// Wire vectors are metres with the vertical axis second; engine vectors are centimetres with it
	// third. The zero vector when Array holds no three elements from FirstIndex on; an element that
	// is no number, or too large to give finite centimetres, counts as 0.
	FVector VectorFromJson(const TArray<TSharedPtr<FJsonValue>>& Array, int32 FirstIndex);
	// [X, Z, Y] in metres, each rounded to a whole centimetre (halves upward).
	TArray<TSharedPtr<FJsonValue>> VectorToJson(const FVector& Vector);

	// The string elements of the array under Key, in order; elements of other types are skipped.
	TArray<FString> GetStringArray(const TSharedPtr<FJsonObject>& Object, const FString& Key);
	TArray<TSharedPtr<FJsonValue>> MakeJsonStringArray(const TArray<FString>& Strings);
}
