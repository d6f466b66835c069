// The puppet settings file: its readings with their defaults, and the one read per process.

#include "ScopedTempDir.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "QIRNPuppetSettings.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// Checks the puppet settings from the inside out: the readers that take a parsed object,
	// ReadFile that takes a path, and Get, which holds one result for the whole process. The
	// readers are run over tables of JSON text, where a value of the wrong form must give the
	// default. ReadFile is tried on files in a temporary folder. The tests of Get run in child
	// processes, because a process has just one first read to observe.
	TSharedPtr<FJsonObject> Parse(const TCHAR* Text)
	{
		TSharedPtr<FJsonObject> Object;
		FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text)), Object);
		return Object;
	}

	struct FYawCase
	{
		const char* What;
		const TCHAR* Settings;
		float Yaw;
	};

	// A number that fits a float counts, and nothing is converted: the text "30" and true both
	// give the default. 1e300 is a valid double but lies beyond the largest float, about 3.4e38.
	// Keys match in any letter case.
	const FYawCase YawCases[] = {
		{"Number", TEXT(R"({"meshYaw": 30.5})"), 30.5f},
		{"KeyInOtherLetters", TEXT(R"({"MESHYAW": 12})"), 12.0f},
		{"Absent", TEXT(R"({"hand": {}})"), -90.0f},
		{"Text", TEXT(R"({"meshYaw": "30"})"), -90.0f},
		{"Boolean", TEXT(R"({"meshYaw": true})"), -90.0f},
		{"Array", TEXT(R"({"meshYaw": [30]})"), -90.0f},
		{"Null", TEXT(R"({"meshYaw": null})"), -90.0f},
		{"TooLargeForAFloat", TEXT(R"({"meshYaw": 1e300})"), -90.0f},
	};

	struct FVectorCase
	{
		const char* What;
		const TCHAR* Object;
		FVector Expected;
	};

	// Differs from each vector written in the table, so a result shows whether it was read or
	// defaulted.
	const FVector Fallback(30, 0, 5);

	// The first three elements count together: one that is no number discards the whole vector,
	// while the "x" in fifth place is not looked at.
	const FVectorCase VectorCases[] = {
		{"ThreeNumbers", TEXT(R"({"muzzle": [1, -2, 3.5]})"), FVector(1, -2, 3.5)},
		{"ExtraElementsIgnored", TEXT(R"({"muzzle": [1, 2, 3, 4, "x"]})"), FVector(1, 2, 3)},
		{"KeyInOtherLetters", TEXT(R"({"Muzzle": [4, 5, 6]})"), FVector(4, 5, 6)},
		{"TwoNumbers", TEXT(R"({"muzzle": [1, 2]})"), Fallback},
		{"Empty", TEXT(R"({"muzzle": []})"), Fallback},
		{"TextElement", TEXT(R"({"muzzle": [1, "2", 3]})"), Fallback},
		{"NullElement", TEXT(R"({"muzzle": [1, null, 3]})"), Fallback},
		{"Object", TEXT(R"({"muzzle": {"x": 1, "y": 2, "z": 3}})"), Fallback},
		{"Text", TEXT(R"({"muzzle": "1, 2, 3"})"), Fallback},
		{"Number", TEXT(R"({"muzzle": 3})"), Fallback},
		{"Absent", TEXT(R"({"loc": [1, 2, 3]})"), Fallback},
	};

	const struct
	{
		const char* What;
		// Null: no file.
		const char* Text;
	} BrokenFiles[] = {{"Missing", nullptr}, {"Empty", ""}, {"NotJson", "{\"meshYaw\": 0"}, {"Array", "[{\"meshYaw\": 0}]"}, {"Number", "-90"}};

	void WriteFile(const FString& Path, const char* Text)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		// A failed ASSERT leaves this function but not its caller, which goes on without the file.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(FromUtf8(Text), *Path));
	}
}

TEST(PuppetSettings, MeshYawIsANumberOrMinusNinety)
{
	for (const FYawCase& Case : YawCases)
	{
		EXPECT_EQ(QIRNPuppetSettings::GetMeshYaw(Parse(Case.Settings)), Case.Yaw) << Case.What;
	}
	EXPECT_EQ(QIRNPuppetSettings::GetMeshYaw(nullptr), -90.0f) << "no settings";
}

TEST(PuppetSettings, VectorsAreTheFirstThreeNumbersOrTheDefault)
{
	for (const FVectorCase& Case : VectorCases)
	{
		EXPECT_EQ(QIRNPuppetSettings::ReadVector(Parse(Case.Object), TEXT("muzzle"), Fallback), Case.Expected) << Case.What;
	}
	EXPECT_EQ(QIRNPuppetSettings::ReadVector(nullptr, TEXT("muzzle"), Fallback), Fallback) << "no object";
}

TEST(PuppetSettings, AFileIsOneJsonObjectOrNothing)
{
	FScopedTempDir Folder;
	const FString Path = Folder / TEXT("puppets.json");
	for (const auto& Broken : BrokenFiles)
	{
		IFileManager::Get().Delete(*Path);
		if (Broken.Text)
		{
			WriteFile(Path, Broken.Text);
		}
		EXPECT_FALSE(QIRNPuppetSettings::ReadFile(Path).IsValid()) << Broken.What;
	}
	// The same path failed five times above, so this also shows that ReadFile remembers no
	// failure, unlike Get.
	WriteFile(Path, R"({"meshYaw": 45, "guns": {"pistol": {"muzzle": [1, 2, 3]}}})");
	const TSharedPtr<FJsonObject> Settings = QIRNPuppetSettings::ReadFile(Path);
	ASSERT_TRUE(Settings.IsValid());
	EXPECT_EQ(QIRNPuppetSettings::GetMeshYaw(Settings), 45.0f);
}

// The process's settings are read once; these cases run in a process of their own, whose first
// read they control.
TEST(PuppetSettingsDeathTest, TheFirstReadIsKeptWhenTheFileChangesOrGoes)
{
	// This style starts the test program anew for the child, so settings already read in the
	// parent are not inherited.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The first read gives 30; then the file is rewritten with 45 and deleted, and Get must still
	// return the same object. The verdict travels as the exit code, since the parent does not see
	// the child's expectations.
	EXPECT_EXIT(
		{
			FScopedTempDir Project;
			const FString Path = Project / TEXT("Content/QIRN/Data/puppets.json");
			WriteFile(Path, R"({"meshYaw": 30})");
			FPaths::SetProjectDir(Project.Get());
			const TSharedPtr<FJsonObject> First = QIRNPuppetSettings::Get();
			WriteFile(Path, R"({"meshYaw": 45})");
			const bool bKeptOnChange = QIRNPuppetSettings::Get() == First && QIRNPuppetSettings::GetMeshYaw() == 30.0f;
			IFileManager::Get().Delete(*Path);
			const bool bKeptOnDelete = QIRNPuppetSettings::Get() == First && QIRNPuppetSettings::GetMeshYaw() == 30.0f;
			std::_Exit(First.IsValid() && bKeptOnChange && bKeptOnDelete ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

TEST(PuppetSettingsDeathTest, AFailedReadIsNotTriedAgain)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// The project folder is set before the first Get, which finds it empty. The valid file written
	// afterwards must change nothing: the yaw stays at -90 instead of 30.
	EXPECT_EXIT(
		{
			FScopedTempDir Project;
			FPaths::SetProjectDir(Project.Get());
			const bool bNoneAtFirst = !QIRNPuppetSettings::Get().IsValid();
			WriteFile(Project / TEXT("Content/QIRN/Data/puppets.json"), R"({"meshYaw": 30})");
			const bool bNoneLater = !QIRNPuppetSettings::Get().IsValid() && QIRNPuppetSettings::GetMeshYaw() == -90.0f;
			std::_Exit(bNoneAtFirst && bNoneLater ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}
