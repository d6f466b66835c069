// The rules file as any bytes, then every accessor asked about the ids the file names and some
// it does not.
#include "HAL/FileManager.h"
#include "Misc/AssertionMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNGun.h"
#include "QIRNLoadout.h"
#include "QIRNRules.h"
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
		TArray<FString> Ids = {FString(), TEXT("warden"), TEXT("hardline")};
		if (Section)
		{
			for (const auto& Pair : Section->Values)
			{
				if (Ids.Num() >= 12)
				{
					break;
				}
				Ids.Add(Pair.Key);
			}
		}
		return Ids;
	}

	void AskEveryAccessor()
	{
		const TSharedPtr<FJsonObject> Document = QIRNRules::GetDocument();
		const TArray<FString> Sections = IdsOf(Document);
		for (const FString& Section : Sections)
		{
			for (const FString& Id : IdsOf(QIRNRules::GetSection(Section)))
			{
				QIRNRules::GetEntry(Section, Id);
			}
			QIRNRules::GetFlag(Section);
		}
		TArray<FString> Guns = QIRNRules::GetGunKeys();
		Guns += IdsOf(QIRNRules::GetSection(TEXT("guns")));
		const TArray<FString> Attachments = IdsOf(QIRNRules::GetSection(TEXT("attachments")));
		const TArray<FString> Perks = IdsOf(QIRNRules::GetSection(TEXT("perks")));
		for (const FString& Gun : Guns)
		{
			QIRNRules::ResolveGun(Gun, Attachments, Perks);
			QIRNRules::HasGun(Gun);
			QIRNRules::ResolveGunId(Gun);
			QIRNRules::GetGunKind(Gun);
			QIRNRules::GetWeaponDisplayName(Gun);
		}
		for (const FString& Attachment : Attachments)
		{
			QIRNRules::GetAttachmentName(Attachment);
		}
		const FQIRNMoveTuning& Move = QIRNRules::GetMoveTuning();
		check(std::isfinite(Move.Walk) && std::isfinite(Move.Fov));
		for (const FString& Mode : IdsOf(QIRNRules::GetSection(TEXT("modes"))))
		{
			QIRNRules::GetModeBool(Mode, TEXT("loadouts"), true);
			QIRNRules::GetModeNumber(Mode, TEXT("scoreLimit"), 75.0);
			QIRNRules::GetModeKind(Mode);
			QIRNRules::GetModeName(Mode);
		}
		for (const FString& Map : IdsOf(QIRNRules::GetSection(TEXT("maps"))))
		{
			QIRNRules::GetMapName(Map);
		}
		for (const FString& Medal : IdsOf(QIRNRules::GetSection(TEXT("medals"))))
		{
			QIRNRules::GetMedalName(Medal);
			QIRNRules::GetMedalXp(Medal);
		}
		TArray<FString> Streaks = IdsOf(QIRNRules::GetSection(TEXT("streaks")));
		Streaks += QIRNRules::GetDefaultStreaks();
		for (const FString& Streak : Streaks)
		{
			check(QIRNRules::GetStreakKills(Streak, Perks) >= 2);
			QIRNRules::GetStreakName(Streak);
		}
		for (const int32 Team : {0, 1, 2, -1, std::numeric_limits<int32>::max()})
		{
			QIRNRules::GetTeamName(Team, false);
			QIRNRules::GetTeamName(Team, true);
		}
		for (const int64 Xp : {int64(0), int64(-1), int64(1000), std::numeric_limits<int64>::max(), std::numeric_limits<int64>::min()})
		{
			float Progress = 0.0f;
			const int32 Level = QIRNRules::LevelFromXp(Xp, &Progress);
			check(Level >= 1 && Level <= 55 && Progress >= 0.0f && Progress <= 1.0f);
		}
		for (const FQIRNLoadout& Loadout : QIRNRules::GetDefaultClasses())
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
	static FScopedTempDir* Project = []()
	{
		FScopedTempDir* Made = new FScopedTempDir();
		IFileManager::Get().MakeDirectory(*(Made->Get() + TEXT("Content/QIRN/Data")), true);
		FPaths::SetProjectDir(Made->Get());
		return Made;
	}();
	const TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	check(FFileHelper::SaveArrayToFile(Bytes, *(Project->Get() + TEXT("Content/QIRN/Data/rules.json"))));
	QIRNRules::ResetForTests();
	AskEveryAccessor();
	return 0;
}
