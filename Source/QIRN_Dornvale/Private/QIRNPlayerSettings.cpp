/*
 * Holds the player's control and view settings in globals and keeps them in the user settings
 * file. Load fills the globals from the file, and each setter updates its global and then writes
 * and flushes the value.
 */
#include "QIRNPlayerSettings.h"

#include "Misc/ConfigCacheIni.h"

// These starting values match the fallbacks in Load, so the settings are the same before loading
// and with an empty file.
float GQIRNSensitivity = 1.0f;
bool GQIRNInvertY = false;
float GQIRNFieldOfView = 90.0f;
bool GQIRNKillcam = true;

namespace
{
	const TCHAR* const Section = TEXT("QIRN");
	constexpr float MinSensitivity = 0.2f;
	constexpr float MaxSensitivity = 3.0f;
	constexpr float MinFieldOfView = 70.0f;
	constexpr float MaxFieldOfView = 110.0f;

	// The upper bound first, then the lower.
	float ClampRange(float Value, float Min, float Max) { return FMath::Max(FMath::Min(Value, Max), Min); }

	void WriteFloat(const TCHAR* Key, float Value)
	{
		if (GConfig)
		{
			GConfig->SetString(Section, Key, *FString::SanitizeFloat(Value), GGameUserSettingsIni);
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}

	void WriteBool(const TCHAR* Key, bool bValue)
	{
		if (GConfig)
		{
			GConfig->SetBool(Section, Key, bValue, GGameUserSettingsIni);
			GConfig->Flush(false, GGameUserSettingsIni);
		}
	}
}

void QIRNPlayerSettings::Load()
{
	// The config getters leave their argument alone when a key is missing, so these defaults
	// survive.
	float Sensitivity = 1.0f;
	bool bInvertY = false;
	float FieldOfView = 90.0f;
	bool bKillcam = true;
	if (GConfig)
	{
		GConfig->GetFloat(Section, TEXT("Sensitivity"), Sensitivity, GGameUserSettingsIni);
		GConfig->GetBool(Section, TEXT("InvertY"), bInvertY, GGameUserSettingsIni);
		GConfig->GetFloat(Section, TEXT("FieldOfView"), FieldOfView, GGameUserSettingsIni);
		GConfig->GetBool(Section, TEXT("Killcam"), bKillcam, GGameUserSettingsIni);
	}
	// Checked for finiteness before clamping, so a stored NaN or infinity becomes 1 and not a
	// range limit. A stored 5 becomes 3.
	GQIRNSensitivity = ClampRange(FMath::IsFinite(Sensitivity) ? Sensitivity : 1.0f, MinSensitivity, MaxSensitivity);
	GQIRNInvertY = bInvertY;
	GQIRNFieldOfView = ClampRange(FMath::IsFinite(FieldOfView) ? FieldOfView : 90.0f, MinFieldOfView, MaxFieldOfView);
	GQIRNKillcam = bKillcam;
}

// The clamped value is what gets stored: 0.05 is saved as 0.2.
void QIRNPlayerSettings::SetSensitivity(float Value)
{
	GQIRNSensitivity = ClampRange(Value, MinSensitivity, MaxSensitivity);
	WriteFloat(TEXT("Sensitivity"), GQIRNSensitivity);
}

void QIRNPlayerSettings::SetInvertY(bool bValue)
{
	GQIRNInvertY = bValue;
	WriteBool(TEXT("InvertY"), bValue);
}

void QIRNPlayerSettings::SetFieldOfView(float Value)
{
	GQIRNFieldOfView = ClampRange(Value, MinFieldOfView, MaxFieldOfView);
	WriteFloat(TEXT("FieldOfView"), GQIRNFieldOfView);
}

void QIRNPlayerSettings::SetKillcam(bool bValue)
{
	GQIRNKillcam = bValue;
	WriteBool(TEXT("Killcam"), bValue);
}
