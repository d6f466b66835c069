#pragma once

#include "CoreMinimal.h"
#include "Sound/SlateSound.h"

// What plays the UI application's sounds.
class ISlateSoundDevice
{
public:
	virtual ~ISlateSoundDevice() = default;

	virtual void PlaySound(const FSlateSound& Sound, int32 UserIndex) const = 0;
};
