#pragma once

#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "QIRNRules.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

// A project folder of its own whose rules file a test writes; the rules start unloaded and are
// forgotten again afterwards.
class FRulesFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_FALSE(ProjectDir.Get().IsEmpty());
		FPaths::SetProjectDir(ProjectDir.Get());
		QIRNRules::ResetForTests();
	}

	void TearDown() override
	{
		QIRNRules::ResetForTests();
		FPaths::SetProjectDir(FString());
	}

	// Writes Content/QIRN/Data/rules.json with exactly these bytes.
	void WriteRules(std::string_view Text) const
	{
		const std::filesystem::path Folder = std::filesystem::path(TCHAR_TO_UTF8(*ProjectDir.Get())) / "Content/QIRN/Data";
		std::filesystem::create_directories(Folder);
		std::ofstream(Folder / "rules.json", std::ios::binary | std::ios::trunc).write(Text.data(), static_cast<std::streamsize>(Text.size()));
	}

	// Writes the rules file and reads it at once.
	void LoadRules(std::string_view Text) const
	{
		WriteRules(Text);
		QIRNRules::ResetForTests();
		QIRNRules::Load();
	}

	FScopedTempDir ProjectDir;
};

// The movement tuning's fields by their keys in the rules' "move" object.
struct FMoveField
{
	const char* Key;
	float FQIRNMoveTuning::*Field;
};

inline constexpr FMoveField MoveFields[] = {
	{"walk", &FQIRNMoveTuning::Walk},
	{"ads", &FQIRNMoveTuning::Ads},
	{"crouch", &FQIRNMoveTuning::Crouch},
	{"sprint", &FQIRNMoveTuning::Sprint},
	{"tacSprint", &FQIRNMoveTuning::TacSprint},
	{"tacTime", &FQIRNMoveTuning::TacTime},
	{"tacRecharge", &FQIRNMoveTuning::TacRecharge},
	{"accelGround", &FQIRNMoveTuning::AccelGround},
	{"accelAir", &FQIRNMoveTuning::AccelAir},
	{"friction", &FQIRNMoveTuning::Friction},
	{"jump", &FQIRNMoveTuning::Jump},
	{"slideSpeed", &FQIRNMoveTuning::SlideSpeed},
	{"slideTime", &FQIRNMoveTuning::SlideTime},
	{"rollSpeed", &FQIRNMoveTuning::RollSpeed},
	{"rollTime", &FQIRNMoveTuning::RollTime},
	{"diveSpeed", &FQIRNMoveTuning::DiveSpeed},
	{"diveUp", &FQIRNMoveTuning::DiveUp},
	{"diveTime", &FQIRNMoveTuning::DiveTime},
	{"standH", &FQIRNMoveTuning::StandH},
	{"crouchH", &FQIRNMoveTuning::CrouchH},
	{"eye", &FQIRNMoveTuning::Eye},
	{"crouchDrop", &FQIRNMoveTuning::CrouchDrop},
	{"fov", &FQIRNMoveTuning::Fov},
	{"adsFov", &FQIRNMoveTuning::AdsFov},
	{"sprintFov", &FQIRNMoveTuning::SprintFov},
};

inline void ExpectMoveTuning(const FQIRNMoveTuning& Expected, const FQIRNMoveTuning& Actual)
{
	for (const FMoveField& Move : MoveFields)
	{
		EXPECT_EQ(Expected.*Move.Field, Actual.*Move.Field) << Move.Key;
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
