/*
 * Holds the player's scalability choices in ScalabilityQuality and moves them to and from the user
 * settings ini. One shared object is created and loaded on the first request. Setters and
 * LoadSettings change only the stored levels, and ApplyNonResolutionSettings hands them to the
 * engine. SaveSettings and LoadSettings walk the same key table, so both use the same names.
 */
#include "GameFramework/GameUserSettings.h"

#include "Engine/Engine.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/Package.h"

namespace
{
	const TCHAR* const GroupsSection = TEXT("ScalabilityGroups");

	// The saved name of each integer group.
	struct FGroupKey
	{
		const TCHAR* Key;
		// A pointer to member lets one loop read or write whichever field the row names, so a new
		// integer group needs only a new row.
		int32 Scalability::FQualityLevels::*Member;
	};

	const FGroupKey GroupKeys[] = {
		{TEXT("sg.ViewDistanceQuality"), &Scalability::FQualityLevels::ViewDistanceQuality},
		{TEXT("sg.AntiAliasingQuality"), &Scalability::FQualityLevels::AntiAliasingQuality},
		{TEXT("sg.ShadowQuality"), &Scalability::FQualityLevels::ShadowQuality},
		{TEXT("sg.GlobalIlluminationQuality"), &Scalability::FQualityLevels::GlobalIlluminationQuality},
		{TEXT("sg.ReflectionQuality"), &Scalability::FQualityLevels::ReflectionQuality},
		{TEXT("sg.PostProcessQuality"), &Scalability::FQualityLevels::PostProcessQuality},
		{TEXT("sg.TextureQuality"), &Scalability::FQualityLevels::TextureQuality},
		{TEXT("sg.EffectsQuality"), &Scalability::FQualityLevels::EffectsQuality},
		{TEXT("sg.FoliageQuality"), &Scalability::FQualityLevels::FoliageQuality},
		{TEXT("sg.ShadingQuality"), &Scalability::FQualityLevels::ShadingQuality},
	};
	const TCHAR* const ResolutionKey = TEXT("sg.ResolutionQuality");

	// Keeps a group level within 0 to 3: 7 becomes 3 and -1 becomes 0.
	int32 ClampGroup(int32 Value)
	{
		return FMath::Clamp(Value, 0, 3);
	}
}

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
	if (!GEngine)
	{
		return nullptr;
	}
	static UGameUserSettings* Settings = nullptr;
	if (!Settings)
	{
		Settings = NewObject<UGameUserSettings>(GetTransientPackage(), UGameUserSettings::StaticClass());
		// The garbage collector does not see a plain static pointer, so without the root reference
		// the object could be collected and leave the pointer dangling.
		Settings->AddToRoot();
		Settings->LoadSettings();
	}
	return Settings;
}

void UGameUserSettings::SetOverallScalabilityLevel(int32 Value)
{
	ScalabilityQuality.SetFromSingleQualityLevel(ClampGroup(Value));
}

int32 UGameUserSettings::GetOverallScalabilityLevel() const
{
	return ScalabilityQuality.GetSingleQualityLevel();
}

void UGameUserSettings::SetGlobalIlluminationQuality(int32 Value)
{
	ScalabilityQuality.GlobalIlluminationQuality = ClampGroup(Value);
}

void UGameUserSettings::SetReflectionQuality(int32 Value)
{
	ScalabilityQuality.ReflectionQuality = ClampGroup(Value);
}

void UGameUserSettings::SetResolutionScaleValueEx(float NewScaleValue)
{
	// Clamping cannot be relied on to catch NaN, so a value that is not finite becomes 100 first.
	// Otherwise 5 becomes 10 and 150 becomes 100.
	ScalabilityQuality.ResolutionQuality = FMath::IsFinite(NewScaleValue) ? FMath::Clamp(NewScaleValue, 10.0f, 100.0f) : 100.0f;
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
	Scalability::SetQualityLevels(ScalabilityQuality);
}

void UGameUserSettings::ApplyResolutionSettings(bool bCheckForCommandLineOverrides)
{
}

void UGameUserSettings::SaveSettings()
{
	if (!GConfig)
	{
		return;
	}
	GConfig->SetFloat(GroupsSection, ResolutionKey, ScalabilityQuality.ResolutionQuality, GGameUserSettingsIni);
	for (const FGroupKey& Group : GroupKeys)
	{
		GConfig->SetInt(GroupsSection, Group.Key, ScalabilityQuality.*Group.Member, GGameUserSettingsIni);
	}
	// The calls above change only the config cache; the flush writes it to disk.
	GConfig->Flush(false, GGameUserSettingsIni);
}

void UGameUserSettings::LoadSettings()
{
	if (!GConfig)
	{
		return;
	}
	float Resolution = ScalabilityQuality.ResolutionQuality;
	if (GConfig->GetFloat(GroupsSection, ResolutionKey, Resolution, GGameUserSettingsIni))
	{
		// Goes through the setter so that a hand-edited file meets the same limits as a call from
		// code.
		SetResolutionScaleValueEx(Resolution);
	}
	for (const FGroupKey& Group : GroupKeys)
	{
		int32 Value = 0;
		// A missing key leaves the group at its current level, not at 0.
		if (GConfig->GetInt(GroupsSection, Group.Key, Value, GGameUserSettingsIni))
		{
			ScalabilityQuality.*Group.Member = ClampGroup(Value);
		}
	}
}
