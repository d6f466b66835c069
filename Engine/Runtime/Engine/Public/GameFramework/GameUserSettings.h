#pragma once

#include "CoreMinimal.h"
#include "Scalability.h"
#include "UObject/Object.h"
#include "GameUserSettings.generated.h"

// The player's video settings: the scalability groups and the render resolution scale. Sets change
// the settings; the Apply functions put them into effect; SaveSettings writes them to the player's
// settings file (section "ScalabilityGroups") and flushes it.
UCLASS()
class UGameUserSettings : public UObject
{
	GENERATED_BODY()

public:
	// The engine's settings object; null while there is no engine.
	static UGameUserSettings* GetGameUserSettings();

	// Every scalability group at the level (0..3).
	void SetOverallScalabilityLevel(int32 Value);
	// The level of every group when they agree, else -1.
	int32 GetOverallScalabilityLevel() const;
	void SetGlobalIlluminationQuality(int32 Value);
	int32 GetGlobalIlluminationQuality() const { return ScalabilityQuality.GlobalIlluminationQuality; }
	void SetReflectionQuality(int32 Value);
	int32 GetReflectionQuality() const { return ScalabilityQuality.ReflectionQuality; }
	// The render resolution in percent (10..100).
	void SetResolutionScaleValueEx(float NewScaleValue);
	float GetResolutionScaleValueEx() const { return ScalabilityQuality.ResolutionQuality; }

	// Puts the scalability groups and resolution scale into effect (Scalability::GetQualityLevels).
	void ApplyNonResolutionSettings();
	// The window's resolution and mode; the layer has no window, so nothing changes.
	void ApplyResolutionSettings(bool bCheckForCommandLineOverrides);
	void SaveSettings();
	// Reads the saved groups back from the settings file.
	void LoadSettings();

private:
	Scalability::FQualityLevels ScalabilityQuality;
};
