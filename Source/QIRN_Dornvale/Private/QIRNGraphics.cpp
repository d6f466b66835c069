/*
 * Maps a graphics level onto engine scalability settings and Lumen ray-tracing console variables,
 * and keeps the choice in the user settings ini. Initialize reads the stored level through
 * GetLevel and hands it to ApplyLevel, while SetLevel clamps, stores and then applies. The Levels
 * table is indexed by level number, so its rows must stay in the order of EQIRNGraphicsLevel.
 * Ultra depends on CanUseRayTracing, which both GetLevel and ApplyLevel ask.
 */
#include "QIRNGraphics.h"

#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "RHI.h"
#include "RenderUtils.h"

namespace
{
	const TCHAR* const SettingsSection = TEXT("QIRN");
	const TCHAR* const LevelKey = TEXT("GraphicsLevel");

	struct FLevelSettings
	{
		const TCHAR* Name;
		int32 Overall;
		float ResolutionScale;
		const TCHAR* Description;
	};

	// HIGH and ULTRA carry the same scalability values; what separates them is the ray-tracing
	// variables that ApplyLevel writes.
	const FLevelSettings Levels[] = {
		{TEXT("LOW"), 1, 58.0f, TEXT("For older PCs and laptops: simpler effects, lowest render resolution.")},
		{TEXT("MEDIUM"), 2, 67.0f, TEXT("Lighter shadows and effects, lower render resolution.")},
		{TEXT("HIGH"), 3, 75.0f, TEXT("Full detail with software global illumination.")},
		{TEXT("ULTRA"), 3, 75.0f, TEXT("Ray-traced lighting and reflections. Needs an RTX / RX 6000 class graphics card.")},
	};

	int32 ClampLevel(int32 Level)
	{
		return FMath::Clamp(Level, static_cast<int32>(EQIRNGraphicsLevel::Low), static_cast<int32>(EQIRNGraphicsLevel::Ultra));
	}
}

void UQIRNGraphics::Initialize(FSubsystemCollectionBase& Collection)
{
	ApplyLevel(GetLevel());
}

int32 UQIRNGraphics::GetLevel()
{
	// Minus one stands for "nothing stored": a missing key leaves it in place, and the range check
	// below then picks a default from the hardware.
	int32 Level = -1;
	if (GConfig)
	{
		GConfig->GetInt(SettingsSection, LevelKey, Level, GGameUserSettingsIni);
	}
	const bool bRayTracing = CanUseRayTracing();
	if (Level < 0 || Level > 3)
	{
		Level = static_cast<int32>(bRayTracing ? EQIRNGraphicsLevel::Ultra : EQIRNGraphicsLevel::High);
	}
	// A stored Ultra is reported as High without ray tracing, but the ini is left alone, so Ultra
	// comes back once the hardware supports it.
	if (Level == static_cast<int32>(EQIRNGraphicsLevel::Ultra) && !bRayTracing)
	{
		Level = static_cast<int32>(EQIRNGraphicsLevel::High);
	}
	return Level;
}

void UQIRNGraphics::SetLevel(int32 Level)
{
	const int32 Clamped = ClampLevel(Level);
	if (GConfig)
	{
		GConfig->SetInt(SettingsSection, LevelKey, Clamped, GGameUserSettingsIni);
		// Writes the ini to disk at once, so the choice survives even if the game does not shut
		// down normally.
		GConfig->Flush(false, GGameUserSettingsIni);
	}
	ApplyLevel(Clamped);
}

void UQIRNGraphics::ApplyLevel(int32 Level)
{
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (!Settings)
	{
		return;
	}
	const FLevelSettings& Chosen = Levels[ClampLevel(Level)];
	// Global illumination and reflections never go below 2: LOW has Overall 1 and gets Max(1, 2) =
	// 2, HIGH keeps 3.
	const int32 Quality = FMath::Max(Chosen.Overall, 2);
	Settings->SetOverallScalabilityLevel(Chosen.Overall);
	// These must follow SetOverallScalabilityLevel, which sets all quality groups and would
	// overwrite them.
	Settings->SetGlobalIlluminationQuality(Quality);
	Settings->SetReflectionQuality(Quality);
	Settings->SetResolutionScaleValueEx(Chosen.ResolutionScale);
	// The setters above only change values held in Settings; they take effect with these apply
	// calls.
	Settings->ApplyNonResolutionSettings();
	Settings->ApplyResolutionSettings(false);
	Settings->SaveSettings();

	// The hardware is asked again here because SetLevel passes its clamped level on without
	// checking it.
	const int32 RayTracing = ClampLevel(Level) == static_cast<int32>(EQIRNGraphicsLevel::Ultra) && CanUseRayTracing() ? 1 : 0;
	SetConsoleInt(TEXT("r.Lumen.HardwareRayTracing"), RayTracing);
	SetConsoleInt(TEXT("r.Lumen.HardwareRayTracing.LightingMode"), 0);
	SetConsoleInt(TEXT("r.Lumen.Reflections.HardwareRayTracing.Translucent.Refraction.EnableForProject"), RayTracing);
}

bool UQIRNGraphics::CanUseRayTracing()
{
	return GRHISupportsRayTracing && GRHISupportsRayTracingShaders && IsRayTracingEnabled();
}

FString UQIRNGraphics::GetLevelName(int32 Level)
{
	return Levels[ClampLevel(Level)].Name;
}

FString UQIRNGraphics::GetLevelDescription(int32 Level)
{
	return Levels[Level >= 1 && Level <= 3 ? Level : 0].Description;
}

void UQIRNGraphics::SetConsoleInt(const TCHAR* Name, int32 Value)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
	{
		Variable->Set(*FString::Printf(TEXT("%d"), Value));
	}
}
