// The player's look and view settings: defaults, loading with clamping, and writes to the
// player's settings file.

#include "CoreMinimal.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "QIRNPlayerSettings.h"
#include "ScopedTempDir.h"
#include "StdStringConversion.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Checks the settings globals against the GameUserSettings.ini that a game starts on. A test seeds
// or omits that file in a temporary saved folder, opens a harness world over it, then calls Load
// or the setters and compares both the globals and the file's raw text. The globals outlive a
// world, so TearDown puts their defaults back for the next test.
class PlayerSettings : public ::testing::Test
{
protected:
	// A game whose player's settings file holds Text before start-up.
	void Start(const char* Text)
	{
		FWorldHarnessOptions Options;
		Options.SavedDir = Saved.Get();
		IFileManager::Get().MakeDirectory(*(Saved / TEXT("Config")), true);
		// Null writes no file, which differs from an empty one; seeding has to come before the
		// harness is built, since the world starts on this folder.
		if (Text)
		{
			ASSERT_TRUE(FFileHelper::SaveStringToFile(FromUtf8(Text), *SettingsPath()));
		}
		Harness = MakeUnique<FWorldHarness>(TMap<FString, FString>{{TEXT("L_Test"), FWorldHarness::SimpleMap()}}, TEXT("L_Test"), FString(), Options);
		ASSERT_TRUE(Harness->IsOpen());
	}

	FString SettingsPath() const { return Saved / TEXT("Config/GameUserSettings.ini"); }

	std::string SettingsText() const
	{
		// A file that can't be opened reads as an empty string, so a missing file can be compared
		// before and after a load too.
		std::ifstream File(Utf8(SettingsPath()));
		return std::string((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
	}

	void TearDown() override
	{
		Harness.Reset();
		GQIRNSensitivity = 1.0f;
		GQIRNInvertY = false;
		GQIRNFieldOfView = 90.0f;
		GQIRNKillcam = true;
	}

	// Declared before Harness, so it is destroyed after it and the folder outlasts the world that
	// uses it.
	FScopedTempDir Saved;
	TUniquePtr<FWorldHarness> Harness;
};

TEST_F(PlayerSettings, LoadingKeepsDefaultsAndClampsWithoutRewriting)
{
	// Sensitivity is held to 0.2..3 and the field of view to 70..110, so 5 loads as 3 and 40 as
	// 70. Keys left out of the file come back as their defaults.
	const struct
	{
		const char* Name;
		const char* File;
		float Sensitivity;
		bool bInvertY;
		float FieldOfView;
		bool bKillcam;
	} Cases[] = {
		{"a fresh install", nullptr, 1.0f, false, 90.0f, true},
		{"saved values", "[QIRN]\nSensitivity=0.35\nInvertY=True\nFieldOfView=92.5\nKillcam=False\n", 0.35f, true, 92.5f, false},
		{"out of range", "[QIRN]\nSensitivity=5\nFieldOfView=40\n", 3.0f, false, 70.0f, true},
		{"below and above", "[QIRN]\nSensitivity=0.01\nFieldOfView=300\n", 0.2f, false, 110.0f, true},
	};
	// The null case has to stay first: the cases share one folder, and Start(nullptr) doesn't
	// remove a file left by an earlier case.
	for (const auto& Case : Cases)
	{
		Start(Case.File);
		const std::string Before = SettingsText();
		// None of these match the expected values, so a Load that skipped a global, even for an
		// absent key, would fail.
		GQIRNSensitivity = 2.0f;
		GQIRNInvertY = !Case.bInvertY;
		GQIRNFieldOfView = 100.0f;
		GQIRNKillcam = !Case.bKillcam;
		QIRNPlayerSettings::Load();
		EXPECT_FLOAT_EQ(GQIRNSensitivity, Case.Sensitivity) << Case.Name;
		EXPECT_EQ(GQIRNInvertY, Case.bInvertY) << Case.Name;
		EXPECT_FLOAT_EQ(GQIRNFieldOfView, Case.FieldOfView) << Case.Name;
		EXPECT_EQ(GQIRNKillcam, Case.bKillcam) << Case.Name;
		EXPECT_EQ(SettingsText(), Before) << Case.Name << ": loading never writes";
		Harness.Reset();
	}
}

TEST_F(PlayerSettings, WritesStoreTheClampedValueAndFlushAtOnce)
{
	Start(nullptr);
	// Order matters: the in-range write follows the clamped one, so 1.25 and 92.5 are what the
	// checks after the loop find.
	const struct
	{
		const char* Name;
		TFunction<void()> Write;
		const char* Line;
	} Cases[] = {
		{"sensitivity below the range", [] { QIRNPlayerSettings::SetSensitivity(0.05f); }, "Sensitivity=0.2"},
		{"sensitivity", [] { QIRNPlayerSettings::SetSensitivity(1.25f); }, "Sensitivity=1.25"},
		{"field of view above the range", [] { QIRNPlayerSettings::SetFieldOfView(200.0f); }, "FieldOfView=110.0"},
		{"field of view", [] { QIRNPlayerSettings::SetFieldOfView(92.5f); }, "FieldOfView=92.5"},
		{"invert", [] { QIRNPlayerSettings::SetInvertY(true); }, "InvertY=True"},
		{"killcam", [] { QIRNPlayerSettings::SetKillcam(false); }, "Killcam=False"},
	};
	for (const auto& Case : Cases)
	{
		Case.Write();
		// Read with no tick since the write, so a delayed flush would show up here.
		const std::string Text = SettingsText();
		EXPECT_NE(Text.find("[QIRN]"), std::string::npos) << Case.Name;
		// The added line end makes the number match in full: "Sensitivity=0.2" would not accept
		// 0.25.
		EXPECT_NE(Text.find(std::string(Case.Line) + "\n"), std::string::npos) << Case.Name << ":\n" << Text;
	}
	EXPECT_FLOAT_EQ(GQIRNSensitivity, 1.25f);
	EXPECT_FLOAT_EQ(GQIRNFieldOfView, 92.5f);
	EXPECT_TRUE(GQIRNInvertY);
	EXPECT_FALSE(GQIRNKillcam);

	// What was written loads back.
	GQIRNSensitivity = 1.0f;
	GQIRNFieldOfView = 90.0f;
	QIRNPlayerSettings::Load();
	EXPECT_FLOAT_EQ(GQIRNSensitivity, 1.25f);
	EXPECT_FLOAT_EQ(GQIRNFieldOfView, 92.5f);
}
}
