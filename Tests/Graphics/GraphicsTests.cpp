// The four graphics quality levels: the start-up choice, the saved setting and what each applies.
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "QIRNGraphics.h"
#include "RHI.h"
#include "Scalability.h"
#include "TestPrinting.h"
#include "WorldHarness.h"

#include <gtest/gtest.h>

namespace
{
	const TCHAR* const HardwareRayTracing = TEXT("r.Lumen.HardwareRayTracing");
	const TCHAR* const LightingMode = TEXT("r.Lumen.HardwareRayTracing.LightingMode");
	const TCHAR* const Refraction = TEXT("r.Lumen.Reflections.HardwareRayTracing.Translucent.Refraction.EnableForProject");

	// -100 is a value no test expects, so a missing variable fails instead of passing for 0.
	int32 ConsoleInt(const TCHAR* Name)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		return Variable ? Variable->GetInt() : -100;
	}

	// Both flags move together, so no test sees a machine with ray tracing but without its
	// shaders.
	void SetRayTracingSupport(bool bSupported)
	{
		GRHISupportsRayTracing = bSupported;
		GRHISupportsRayTracingShaders = bSupported;
	}

	FWorldHarness::FOptions OnTerminal()
	{
		FWorldHarness::FOptions Options;
		Options.Map = TEXT("L_QIRN_Terminal");
		return Options;
	}

	// Each test gets its own running game. The ray tracing flags are globals that outlive it, so
	// TearDown switches them off for the next test.
	class GraphicsTest : public ::testing::Test
	{
	protected:
		void TearDown() override { SetRayTracingSupport(false); }
		FWorldHarness Game{OnTerminal()};
	};
}

TEST_F(GraphicsTest, ChoosesTheLevelFromTheSavedSettingAndTheMachine)
{
	// An absent, unreadable or out-of-range setting gives the machine's default, 3 with ray
	// tracing and 2 without. It is not clamped: "-4" gives 2, not 0. A saved 3 drops to 2 on a
	// machine without ray tracing.
	const struct
	{
		const TCHAR* Saved;
		bool bRayTracing;
		int32 Expected;
	} Cases[] = {
		{nullptr, true, 3}, {nullptr, false, 2}, {TEXT("7"), true, 3}, {TEXT("-4"), false, 2}, {TEXT("x"), false, 2}, {TEXT("3"), false, 2},
		{TEXT("3"), true, 3}, {TEXT("0"), true, 0}, {TEXT("1"), false, 1}, {TEXT("2"), true, 2},
	};
	for (const auto& Case : Cases)
	{
		SetRayTracingSupport(Case.bRayTracing);
		if (Case.Saved)
		{
			GConfig->SetString(TEXT("QIRN"), TEXT("GraphicsLevel"), Case.Saved, GGameUserSettingsIni);
		}
		else
		{
			GConfig->RemoveKey(TEXT("QIRN"), TEXT("GraphicsLevel"), GGameUserSettingsIni);
		}
		EXPECT_EQ(UQIRNGraphics::GetLevel(), Case.Expected) << (Case.Saved ? TCHAR_TO_UTF8(Case.Saved) : "absent") << " rt " << Case.bRayTracing;
		FString Kept;
		// Reading the level must not store the chosen default: the key exists afterwards only if
		// the case wrote it.
		EXPECT_EQ(GConfig->GetString(TEXT("QIRN"), TEXT("GraphicsLevel"), Kept, GGameUserSettingsIni), Case.Saved != nullptr);
	}
}

TEST_F(GraphicsTest, EachLevelAppliesItsScalabilityResolutionAndRayTracing)
{
	// Overall is checked through the shadow quality, Quality through global illumination and
	// reflections. They differ at level 0, where shadows drop to 1 but the other two stay at 2.
	const struct
	{
		int32 Level;
		bool bRayTracing;
		int32 Overall;
		int32 Quality;
		float Resolution;
		int32 RayTraced;
	} Cases[] = {
		{0, true, 1, 2, 58.0f, 0}, {1, true, 2, 2, 67.0f, 0}, {2, true, 3, 3, 75.0f, 0}, {3, true, 3, 3, 75.0f, 1}, {3, false, 3, 3, 75.0f, 0},
	};
	for (const auto& Case : Cases)
	{
		SetRayTracingSupport(Case.bRayTracing);
		// Both variables start at 5, a value no level applies, so the 0 or 1 read later must have
		// been written by ApplyLevel.
		IConsoleManager::Get().FindConsoleVariable(LightingMode)->Set(TEXT("5"));
		IConsoleManager::Get().FindConsoleVariable(HardwareRayTracing)->Set(TEXT("5"));
		UQIRNGraphics::ApplyLevel(Case.Level);
		const Scalability::FQualityLevels Applied = Scalability::GetQualityLevels();
		EXPECT_EQ(Applied.ShadowQuality, Case.Overall) << Case.Level;
		EXPECT_EQ(Applied.GlobalIlluminationQuality, Case.Quality) << Case.Level;
		EXPECT_EQ(Applied.ReflectionQuality, Case.Quality) << Case.Level;
		EXPECT_FLOAT_EQ(Applied.ResolutionQuality, Case.Resolution) << Case.Level;
		EXPECT_EQ(ConsoleInt(HardwareRayTracing), Case.RayTraced) << Case.Level;
		EXPECT_EQ(ConsoleInt(Refraction), Case.RayTraced) << Case.Level;
		EXPECT_EQ(ConsoleInt(LightingMode), 0) << Case.Level;
		// Every application saves the engine's settings.
		int32 SavedShadows = -1;
		// The file is loaded again so that the value comes from disk and not from the settings in
		// memory.
		GConfig->LoadFile(GGameUserSettingsIni);
		EXPECT_TRUE(GConfig->GetInt(TEXT("ScalabilityGroups"), TEXT("sg.ShadowQuality"), SavedShadows, GGameUserSettingsIni));
		EXPECT_EQ(SavedShadows, Case.Overall);
	}
}

TEST_F(GraphicsTest, SetLevelClampsSavesAndFlushes)
{
	// Out-of-range levels are clamped here, unlike those read from the saved setting: 9 is stored
	// as 3 and -2 as 0. Reading the file itself shows that the change was flushed.
	const struct
	{
		int32 Level;
		const TCHAR* Saved;
	} Cases[] = {{9, TEXT("GraphicsLevel=3")}, {-2, TEXT("GraphicsLevel=0")}, {1, TEXT("GraphicsLevel=1")}};
	for (const auto& Case : Cases)
	{
		UQIRNGraphics::SetLevel(Case.Level);
		FString File;
		ASSERT_TRUE(FFileHelper::LoadFileToString(File, *GGameUserSettingsIni));
		EXPECT_TRUE(File.Contains(Case.Saved)) << TCHAR_TO_UTF8(Case.Saved);
	}
	// Ultra without ray tracing is saved as Ultra and applied without it.
	UQIRNGraphics::SetLevel(3);
	int32 Saved = -1;
	EXPECT_TRUE(GConfig->GetInt(TEXT("QIRN"), TEXT("GraphicsLevel"), Saved, GGameUserSettingsIni));
	EXPECT_EQ(Saved, 3);
	EXPECT_EQ(ConsoleInt(HardwareRayTracing), 0);
	// The saved 3 is kept for a machine that can use it, while the level in effect is 2 as ray
	// tracing is off.
	EXPECT_EQ(UQIRNGraphics::GetLevel(), 2);
}

TEST_F(GraphicsTest, WithoutGameUserSettingsNothingIsApplied)
{
	// Level 1 sets a known state, shadow quality 2, and the lighting mode is then moved to 5. Had
	// level 3 been applied without an engine, they would read 3 and 0.
	UQIRNGraphics::ApplyLevel(1);
	IConsoleManager::Get().FindConsoleVariable(LightingMode)->Set(TEXT("5"));
	UEngine* Engine = GEngine;
	GEngine = nullptr;
	UQIRNGraphics::ApplyLevel(3);
	// The engine is put back before the checks, and before the fixture's game is torn down.
	GEngine = Engine;
	EXPECT_EQ(Scalability::GetQualityLevels().ShadowQuality, 2);
	EXPECT_EQ(ConsoleInt(LightingMode), 5);
}

TEST(GraphicsNamesTest, NamesClampAndDescriptionsFallBackToLow)
{
	// Names and descriptions treat a level that is too high differently: 7 is named ULTRA but
	// described with the text of LOW.
	const struct
	{
		int32 Level;
		const TCHAR* Name;
		const TCHAR* DescriptionStart;
	} Cases[] = {
		{-1, TEXT("LOW"), TEXT("For older PCs")}, {0, TEXT("LOW"), TEXT("For older PCs")},	 {1, TEXT("MEDIUM"), TEXT("Lighter shadows")},
		{2, TEXT("HIGH"), TEXT("Full detail")},	  {3, TEXT("ULTRA"), TEXT("Ray-traced")},	 {7, TEXT("ULTRA"), TEXT("For older PCs")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(UQIRNGraphics::GetLevelName(Case.Level), Case.Name) << Case.Level;
		EXPECT_TRUE(UQIRNGraphics::GetLevelDescription(Case.Level).StartsWith(Case.DescriptionStart)) << Case.Level;
	}
	EXPECT_EQ(UQIRNGraphics::GetLevelDescription(3), TEXT("Ray-traced lighting and reflections. Needs an RTX / RX 6000 class graphics card."));
}
