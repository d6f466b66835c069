#pragma once

#include "CoreMinimal.h"

// The game's audio output. The layer has no sound card: it keeps the settings of the output.
class FAudioDevice
{
public:
	// The volume of everything the game plays, 0..1 (values outside are clamped).
	void SetTransientPrimaryVolume(float InVolume);
	float GetTransientPrimaryVolume() const { return TransientPrimaryVolume; }

	// The one output of the process.
	static FAudioDevice* GetMainAudioDevice();

private:
	float TransientPrimaryVolume = 1.0f;
};
