#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "QIRNGun.h"
#include "QIRNLoadout.h"

// The soldier's movement numbers: metres, metres per second, seconds and degrees. Each field is
// named after its key in the rules' "move" object, which overrides the built-in values one by one.
struct FQIRNMoveTuning
{
	float Walk = 6.0f;
	float Ads = 3.3f;
	float Crouch = 2.6f;
	float Sprint = 9.5f;
	float TacSprint = 11.5f;
	float TacTime = 3.0f;
	float TacRecharge = 6.0f;
	float AccelGround = 60.0f;
	float AccelAir = 12.0f;
	float Friction = 10.0f;
	float Jump = 4.2f;
	float SlideSpeed = 13.0f;
	float SlideTime = 0.9f;
	float RollSpeed = 10.5f;
	float RollTime = 0.55f;
	float DiveSpeed = 9.0f;
	float DiveUp = 3.2f;
	float DiveTime = 0.45f;
	float StandH = 1.8f;
	float CrouchH = 1.25f;
	float Eye = 1.62f;
	float CrouchDrop = 0.45f;
	float Fov = 90.0f;
	float AdsFov = 58.0f;
	float SprintFov = 8.0f;
};

// The game's rules data, read once from QIRN/Data/rules.json under the project content directory on
// the first call of any accessor and kept for the rest of the process. Every accessor answers its
// default when the file, a section or a key is missing or of another type. Game thread only.
// Guns are resolved in QIRNGun.h, player classes in QIRNLoadout.h.
namespace QIRNRules
{
	// Reads the file; later calls do nothing, also after a failed read.
	void Load();
	// Forgets the loaded rules, so that the next accessor reads the file again. For tests only.
	void ResetForTests();

	// The parsed rules file; null when it could not be read or its root is not an object.
	TSharedPtr<FJsonObject> GetDocument();
	// The top-level object under Key, or null.
	TSharedPtr<FJsonObject> GetSection(const FString& Key);
	// rules[Section][Id] as an object; null when missing and for an empty Id.
	TSharedPtr<FJsonObject> GetEntry(const FString& Section, const FString& Id);

	// The bit value of a player-state flag; 0 when the rules do not name it.
	int32 GetFlag(const FString& Name);
	// Gun ids in file order: a gun's position is its index in the room's snapshots.
	const TArray<FString>& GetGunKeys();
	const FQIRNMoveTuning& GetMoveTuning();

	bool GetModeBool(const FString& Mode, const FString& Key, bool bDefault);
	double GetModeNumber(const FString& Mode, const FString& Key, double Default);
	// "team", "ffa" or "pve"; "team" when the rules do not say.
	FString GetModeKind(const FString& Mode);
	// The mode's display name, else the id in upper case.
	FString GetModeName(const FString& Mode);
	FString GetMapName(const FString& Map);
	FString GetMedalName(const FString& Medal);
	int32 GetMedalXp(const FString& Medal);
	// Kills needed for the killstreak: one fewer with the perk "hardline", at least 2; 99 when the
	// streak is unknown or has no kill count.
	int32 GetStreakKills(const FString& Streak, const TArray<FString>& Perks);
	// The streak's display name, else the id in upper case.
	FString GetStreakName(const FString& Streak);
	// The team's full or short name; "WATCH" for team 0 and "RAIDERS" for any other without one.
	FString GetTeamName(int32 Team, bool bShort);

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
