#pragma once

#include "CoreMinimal.h"

// The local player's look and view settings, valid from program start. Game thread only.
extern float GQIRNSensitivity; // 0.2 to 3
extern bool GQIRNInvertY;
extern float GQIRNFieldOfView; // degrees, 70 to 110
extern bool GQIRNKillcam;

// The settings in section QIRN of the player's settings file. Every write stores the clamped
// value in its global and in the file, flushed at once.
namespace QIRNPlayerSettings
{
	// Reads the four keys, keeping the defaults for missing ones and clamping out-of-range ones
	// (the file keeps its text).
	void Load();
	void SetSensitivity(float Value);
	void SetInvertY(bool bValue);
	void SetFieldOfView(float Value);
	void SetKillcam(bool bValue);
}
