#pragma once

#include "CoreMinimal.h"
#include "Components/AudioComponent.h"
#include "Sound/SoundAttenuation.h"
#include "UObject/WeakObjectPtrTemplates.h"

enum class EAudioLogEvent : uint8
{
	// A sound started: a one-shot, or a component playing or fading in.
	Started,
	Stopped,
	FadeOut,
	VolumeChanged
};

// One thing the audio layer did.
struct FAudioLogEntry
{
	EAudioLogEvent Event = EAudioLogEvent::Started;
	// The sound's object path, "/Game/QIRN/FPS/Audio/N.N".
	FString AssetPath;
	// Played in 2D, or at Location.
	bool b2D = true;
	FVector Location = FVector::ZeroVector;
	TWeakObjectPtr<USoundAttenuation> Attenuation;
	// The volume and pitch asked for; for a component its multipliers.
	float Volume = 1.0f;
	float Pitch = 1.0f;
	// A fade starting or going on with the event: its length and the level it goes to.
	float FadeSeconds = 0.0f;
	float FadeLevel = 1.0f;
	// The world's time and whether it was paused.
	double WorldTime = 0.0;
	bool bPaused = false;
	bool bUISound = false;
	// The component the event belongs to; none for one-shot sounds.
	TWeakObjectPtr<UAudioComponent> Component;
};

// The record of everything the audio layer played, for tests and for the executable's
// -AudioLog, which prints one line for every sound started. It keeps the newest 65536 entries.
class FAudioLog
{
public:
	static void Record(const FAudioLogEntry& Entry);
	static const TArray<FAudioLogEntry>& GetEntries();
	// The Started entries of the sound path, in order.
	static TArray<FAudioLogEntry> GetStarted(const FString& AssetPath);
	static void Clear();

	// Prints every sound started from now on, one line each, at the next frame (a component
	// restarted within its frame prints once, as it plays then); StopPrinting prints what is left.
	static void StartPrinting();
	static void StopPrinting();
	// "start /Game/A/B.B 2D volume 0.500 pitch 1.000" or "... at (X, Y, Z) ...".
	static FString Describe(const FAudioLogEntry& Entry);
};
