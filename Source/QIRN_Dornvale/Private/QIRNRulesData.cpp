/*
 * Loads a rules file and keeps it in two forms: the whole JSON document for lookups by key, and
 * the movement numbers and gun keys copied out for direct use. Get hands out one shared instance
 * for the process.
 */
#include "QIRNRulesData.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNJson.h"
#include "QIRNRules.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	struct FMoveKey
	{
		const TCHAR* Key;
		float FQIRNMoveTuning::*Field;
	};

	// The constructor walks this table, so a tuning field can be set from the file only if it has
	// a row here.
	const FMoveKey MoveKeys[] = {
		{TEXT("walk"), &FQIRNMoveTuning::Walk},
		{TEXT("ads"), &FQIRNMoveTuning::Ads},
		{TEXT("crouch"), &FQIRNMoveTuning::Crouch},
		{TEXT("sprint"), &FQIRNMoveTuning::Sprint},
		{TEXT("tacSprint"), &FQIRNMoveTuning::TacSprint},
		{TEXT("tacTime"), &FQIRNMoveTuning::TacTime},
		{TEXT("tacRecharge"), &FQIRNMoveTuning::TacRecharge},
		{TEXT("accelGround"), &FQIRNMoveTuning::AccelGround},
		{TEXT("accelAir"), &FQIRNMoveTuning::AccelAir},
		{TEXT("friction"), &FQIRNMoveTuning::Friction},
		{TEXT("jump"), &FQIRNMoveTuning::Jump},
		{TEXT("slideSpeed"), &FQIRNMoveTuning::SlideSpeed},
		{TEXT("slideTime"), &FQIRNMoveTuning::SlideTime},
		{TEXT("rollSpeed"), &FQIRNMoveTuning::RollSpeed},
		{TEXT("rollTime"), &FQIRNMoveTuning::RollTime},
		{TEXT("diveSpeed"), &FQIRNMoveTuning::DiveSpeed},
		{TEXT("diveUp"), &FQIRNMoveTuning::DiveUp},
		{TEXT("diveTime"), &FQIRNMoveTuning::DiveTime},
		{TEXT("standH"), &FQIRNMoveTuning::StandH},
		{TEXT("crouchH"), &FQIRNMoveTuning::CrouchH},
		{TEXT("eye"), &FQIRNMoveTuning::Eye},
		{TEXT("crouchDrop"), &FQIRNMoveTuning::CrouchDrop},
		{TEXT("fov"), &FQIRNMoveTuning::Fov},
		{TEXT("adsFov"), &FQIRNMoveTuning::AdsFov},
		{TEXT("sprintFov"), &FQIRNMoveTuning::SprintFov},
	};
}

// An unreadable or malformed file ends the load early, with the members left at their initial
// values.
FQIRNRulesData::FQIRNRulesData(const FString& Path)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return;
	}
	TSharedPtr<FJsonObject> Root;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
	{
		return;
	}
	Document = Root;

	if (const TSharedPtr<FJsonObject> MoveObject = QIRNJson::GetObject(Root, TEXT("move")))
	{
		for (const FMoveKey& MoveKey : MoveKeys)
		{
			// The member pointer selects the float that ReadFloat is given, so the row for jump
			// targets Move.Jump.
			QIRNJson::ReadFloat(MoveObject->TryGetField(MoveKey.Key), Move.*MoveKey.Field);
		}
	}
	GunKeys = QIRNRules::GetStringArray(Root, TEXT("gunKeys"));
}

const FQIRNRulesData& FQIRNRulesData::Get()
{
	// A function-local static is built once, on the first call, even if several threads arrive
	// together. It is const from then on, so a changed file counts only from the next start.
	static const FQIRNRulesData ProcessRules(FPaths::ProjectContentDir() + TEXT("QIRN/Data/rules.json"));
	return ProcessRules;
}
