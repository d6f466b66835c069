#pragma once

#include "CoreMinimal.h"
#include "QIRNRules.h"
#include "QIRNRulesData.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

// A folder of its own where a test writes rules files and reads them into rules of its own.
class FRulesFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(Folder.Get().IsEmpty());
	}

	FString RulesPath() const
	{
		return Folder / TEXT("rules.json");
	}

	// Writes the rules file with exactly these bytes.
	void WriteRules(std::string_view Text) const
	{
		std::ofstream(TCHAR_TO_UTF8(*RulesPath()), std::ios::binary | std::ios::trunc).write(Text.data(), static_cast<std::streamsize>(Text.size()));
	}

	// Writes the rules file and reads it.
	FQIRNRulesData LoadRules(std::string_view Text) const
	{
		WriteRules(Text);
		return FQIRNRulesData(RulesPath());
	}

	FScopedTempDir Folder;
};

// Every field of the movement tuning, by its name in the record.
inline void ExpectMoveTuning(const FQIRNMoveTuning& Expected, const FQIRNMoveTuning& Actual)
{
	const struct
	{
		const char* Name;
		float FQIRNMoveTuning::*Field;
	} Fields[] = {
		{"Walk", &FQIRNMoveTuning::Walk}, {"Ads", &FQIRNMoveTuning::Ads}, {"Crouch", &FQIRNMoveTuning::Crouch},
		{"Sprint", &FQIRNMoveTuning::Sprint}, {"TacSprint", &FQIRNMoveTuning::TacSprint}, {"TacTime", &FQIRNMoveTuning::TacTime},
		{"TacRecharge", &FQIRNMoveTuning::TacRecharge}, {"AccelGround", &FQIRNMoveTuning::AccelGround},
		{"AccelAir", &FQIRNMoveTuning::AccelAir}, {"Friction", &FQIRNMoveTuning::Friction}, {"Jump", &FQIRNMoveTuning::Jump},
		{"SlideSpeed", &FQIRNMoveTuning::SlideSpeed}, {"SlideTime", &FQIRNMoveTuning::SlideTime},
		{"RollSpeed", &FQIRNMoveTuning::RollSpeed}, {"RollTime", &FQIRNMoveTuning::RollTime},
		{"DiveSpeed", &FQIRNMoveTuning::DiveSpeed}, {"DiveUp", &FQIRNMoveTuning::DiveUp}, {"DiveTime", &FQIRNMoveTuning::DiveTime},
		{"StandH", &FQIRNMoveTuning::StandH}, {"CrouchH", &FQIRNMoveTuning::CrouchH}, {"Eye", &FQIRNMoveTuning::Eye},
		{"CrouchDrop", &FQIRNMoveTuning::CrouchDrop}, {"Fov", &FQIRNMoveTuning::Fov}, {"AdsFov", &FQIRNMoveTuning::AdsFov},
		{"SprintFov", &FQIRNMoveTuning::SprintFov},
	};
	for (const auto& Field : Fields)
	{
		EXPECT_EQ(Expected.*Field.Field, Actual.*Field.Field) << Field.Name;
	}
}

inline TArray<FString> Strings(std::initializer_list<const TCHAR*> Texts)
{
	TArray<FString> Result;
	for (const TCHAR* Text : Texts)
	{
		Result.Add(Text);
	}
	return Result;
}
