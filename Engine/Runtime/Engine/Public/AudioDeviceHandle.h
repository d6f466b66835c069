#pragma once

#include "CoreMinimal.h"

class FAudioDevice;

// A world's hold on an audio output; invalid when the world has none.
class FAudioDeviceHandle
{
public:
	FAudioDeviceHandle() = default;
	explicit FAudioDeviceHandle(FAudioDevice* InDevice) : Device(InDevice) {}

	bool IsValid() const { return Device != nullptr; }
	FAudioDevice* GetAudioDevice() const { return Device; }
	FAudioDevice* operator->() const { return Device; }

private:
	FAudioDevice* Device = nullptr;
};
