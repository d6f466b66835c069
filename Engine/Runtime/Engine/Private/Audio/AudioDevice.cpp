/*
 * Provides one process-wide device and limits its transient volume to 0 to 1; non-finite input
 * gives 1.
 */
#include "AudioDevice.h"

void FAudioDevice::SetTransientPrimaryVolume(float InVolume)
{
	TransientPrimaryVolume = FMath::IsFinite(InVolume) ? FMath::Clamp(InVolume, 0.0f, 1.0f) : 1.0f;
}

FAudioDevice* FAudioDevice::GetMainAudioDevice()
{
	static FAudioDevice Device;
	return &Device;
}
