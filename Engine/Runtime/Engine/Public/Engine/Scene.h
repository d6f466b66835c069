#pragma once

#include "CoreMinimal.h"
#include "Math/Vector4.h"

// Post-process values a volume blends into the view; each applies only with its bOverride_ flag.
// Colour grading values are (r, g, b, overall).
struct FPostProcessSettings
{
	uint8 bOverride_ColorSaturation : 1 = false;
	uint8 bOverride_ColorGamma : 1 = false;
	uint8 bOverride_ColorGain : 1 = false;
	uint8 bOverride_SceneFringeIntensity : 1 = false;
	uint8 bOverride_BloomIntensity : 1 = false;
	uint8 bOverride_AutoExposureMinBrightness : 1 = false;
	uint8 bOverride_AutoExposureMaxBrightness : 1 = false;
	uint8 bOverride_AutoExposureBias : 1 = false;
	uint8 bOverride_VignetteIntensity : 1 = false;
	uint8 bOverride_FilmGrainIntensity : 1 = false;

	FVector4 ColorSaturation = FVector4(1.0, 1.0, 1.0, 1.0);
	FVector4 ColorGamma = FVector4(1.0, 1.0, 1.0, 1.0);
	FVector4 ColorGain = FVector4(1.0, 1.0, 1.0, 1.0);
	float SceneFringeIntensity = 0.0f;
	float BloomIntensity = 0.675f;
	float AutoExposureMinBrightness = 0.03f;
	float AutoExposureMaxBrightness = 8.0f;
	float AutoExposureBias = 1.0f;
	float VignetteIntensity = 0.4f;
	float FilmGrainIntensity = 0.0f;
};
