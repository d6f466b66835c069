// The rules file as any bytes, then every accessor asked about the ids the file names and some
// it does not.
#include "HAL/FileManager.h"
#include "Misc/AssertionMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNGun.h"
#include "QIRNLoadout.h"
#include "QIRNRules.h"
#include "QIRNRulesData.h"
#include "ScopedTempDir.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace
{
	// Object keys of a section, at most a few, and ids no file names.
	TArray<FString> IdsOf(const TSharedPtr<FJsonObject>& Section)
	{
		// The empty id and the two fixed ones come back even for a null section, so each accessor
		// is asked about them whatever the input holds.
		TArray<FString> Ids = {FString(), TEXT("warden"), TEXT("hardline")};
		if (Section)
		{
			for (const auto& Pair : Section->Values)
			{
				// The cap counts the three fixed ids, so at most nine keys of a section are taken.
				// It bounds the nested loop over sections and ids to 12 x 12 = 144 GetEntry calls,
				// however many keys the input has.
				if (Ids.Num() >= 12)
				{
					break;
				}
				Ids.Add(Pair.Key);
			}
		}
		return Ids;
	}

	// Most results are dropped on purpose: returning at all is what is tested. Only values with a
	// promised range or finiteness are checked.
	void AskEveryAccessor(const FQIRNRulesData& Rules)
	{
		const TSharedPtr<FJsonObject> Document = Rules.GetDocument();
		// The document is treated as a section itself, so its top-level keys serve as section
		// names.
		const TArray<FString> Sections = IdsOf(Document);
		for (const FString& Section : Sections)
		{
			for (const FString& Id : IdsOf(QIRNRules::GetSection(Section, Rules)))
			{
				QIRNRules::GetEntry(Section, Id, Rules);
			}
			QIRNRules::GetFlag(Section, Rules);
		}
		// The gun keys are taken uncapped, then the capped ids are added. A gun in both lists is
		// simply asked about twice.
		TArray<FString> Guns = QIRNRules::GetGunKeys(Rules);
		Guns += IdsOf(QIRNRules::GetSection(TEXT("guns"), Rules));
		const TArray<FString> Attachments = IdsOf(QIRNRules::GetSection(TEXT("attachments"), Rules));
		const TArray<FString> Perks = IdsOf(QIRNRules::GetSection(TEXT("perks"), Rules));
		for (const FString& Gun : Guns)
		{
			// All attachment and perk ids go in at once, the empty and fixed ones included,
			// whether or not they fit the gun.
			QIRNRules::ResolveGun(Gun, Attachments, Perks, Rules);
			QIRNRules::HasGun(Gun, Rules);
			QIRNRules::ResolveGunId(Gun, Rules);
			QIRNRules::GetGunKind(Gun, Rules);
			QIRNRules::GetWeaponDisplayName(Gun, Rules);
		}
		for (const FString& Attachment : Attachments)
		{
			QIRNRules::GetAttachmentName(Attachment, Rules);
		}
		const FQIRNMoveTuning& Move = QIRNRules::GetMoveTuning(Rules);
		check(std::isfinite(Move.Walk) && std::isfinite(Move.Fov));
		for (const FString& Mode : IdsOf(QIRNRules::GetSection(TEXT("modes"), Rules)))
		{
			QIRNRules::GetModeBool(Mode, TEXT("loadouts"), true, Rules);
			QIRNRules::GetModeNumber(Mode, TEXT("scoreLimit"), 75.0, Rules);
			QIRNRules::GetModeKind(Mode, Rules);
			QIRNRules::GetModeName(Mode, Rules);
		}
		for (const FString& Map : IdsOf(QIRNRules::GetSection(TEXT("maps"), Rules)))
		{
			QIRNRules::GetMapName(Map, Rules);
		}
		for (const FString& Medal : IdsOf(QIRNRules::GetSection(TEXT("medals"), Rules)))
		{
			QIRNRules::GetMedalName(Medal, Rules);
			QIRNRules::GetMedalXp(Medal, Rules);
		}
		TArray<FString> Streaks = IdsOf(QIRNRules::GetSection(TEXT("streaks"), Rules));
		// A default streak need not be a key of the section, so the defaults are asked about as
		// well.
		Streaks += QIRNRules::GetDefaultStreaks(Rules);
		for (const FString& Streak : Streaks)
		{
			// The floor of two kills must hold with every collected perk id passed together, and
			// for ids that have no entry.
			check(QIRNRules::GetStreakKills(Streak, Perks, Rules) >= 2);
			QIRNRules::GetStreakName(Streak, Rules);
		}
		for (const int32 Team : {0, 1, 2, -1, std::numeric_limits<int32>::max()})
		{
			QIRNRules::GetTeamName(Team, false, Rules);
			QIRNRules::GetTeamName(Team, true, Rules);
		}
		for (const int64 Xp : {int64(0), int64(-1), int64(1000), std::numeric_limits<int64>::max(), std::numeric_limits<int64>::min()})
		{
			float Progress = 0.0f;
			const int32 Level = QIRNRules::LevelFromXp(Xp, &Progress);
			// Zero, negative and extreme XP must all land in levels 1 to 55, with the progress a
			// fraction from 0 to 1.
			check(Level >= 1 && Level <= 55 && Progress >= 0.0f && Progress <= 1.0f);
		}
		for (const FQIRNLoadout& Loadout : QIRNRules::GetDefaultClasses(Rules))
		{
			QIRNRules::ParseLoadout(Loadout.ToJson());
		}
		if (Document)
		{
			for (const auto& Pair : Document->Values)
			{
				if (Pair.Value && Pair.Value->Type == EJson::Array)
				{
					const TArray<TSharedPtr<FJsonValue>>& Array = Pair.Value->AsArray();
					// The array may have any length and any element types, yet the vector read
					// from it must be finite.
					const FVector Vector = QIRNRules::VectorFromJson(Array, 0);
					check(std::isfinite(Vector.X) && std::isfinite(Vector.Y) && std::isfinite(Vector.Z));
					QIRNRules::VectorToJson(Vector);
					QIRNRules::GetStringArray(Document, Pair.Key);
				}
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// The project folder is made once per process, at the first input, and is not deleted, so the
	// pointer stays valid for all later inputs.
	static FScopedTempDir* Project = []()
	{
		FScopedTempDir* Made = new FScopedTempDir();
		IFileManager::Get().MakeDirectory(*(Made->Get() + TEXT("Content/QIRN/Data")), true);
		FPaths::SetProjectDir(Made->Get());
		return Made;
	}();
	const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	// Each input overwrites the same file. The check stops the run if saving fails, so the rules
	// of the previous input are not read in its place.
	check(FFileHelper::SaveArrayToFile(Bytes, *(Project->Get() + TEXT("Content/QIRN/Data/rules.json"))));
	AskEveryAccessor(FQIRNRulesData(Project->Get() + TEXT("Content/QIRN/Data/rules.json")));
	return 0;
}
