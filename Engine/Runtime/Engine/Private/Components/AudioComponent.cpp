/*
 * Tracks whether a sound is playing and how its fade runs, and records starts, stops, fade-outs
 * and volume changes in FAudioLog. Play and FadeIn both go through StartPlaying, while StopPlaying
 * ends playback for Stop, for a restart and for unregistering. Nothing ticks here: IsPlaying and
 * GetFadeLevel compute their answer from the clock of PlayWorld when asked.
 */
#include "Components/AudioComponent.h"

#include "Audio/AudioLog.h"
#include "Engine/World.h"
#include "Sound/SoundBase.h"

UAudioComponent::UAudioComponent(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, bIsUISound(false)
	, bAutoDestroy(false)
{
}

namespace
{
	FAudioLogEntry MakeEntry(const UAudioComponent& Component, EAudioLogEvent Event)
	{
		FAudioLogEntry Entry;
		Entry.Event = Event;
		Entry.AssetPath = Component.Sound ? Component.Sound->GetPathName() : FString();
		// Without attenuation settings the sound is logged as 2D, though its location is still
		// filled in.
		Entry.b2D = Component.AttenuationSettings == nullptr;
		Entry.Location = Component.GetComponentLocation();
		Entry.Attenuation = Component.AttenuationSettings.Get();
		Entry.Volume = Component.VolumeMultiplier;
		Entry.Pitch = Component.PitchMultiplier;
		Entry.bUISound = Component.bIsUISound;
		Entry.Component = const_cast<UAudioComponent*>(&Component);
		if (const UWorld* World = Component.GetWorld())
		{
			Entry.WorldTime = World->GetTimeSeconds();
			Entry.bPaused = World->IsPaused();
		}
		return Entry;
	}
}

void UAudioComponent::SetSound(USoundBase* NewSound)
{
	// Read before Stop, which clears the playing state.
	const bool bWasPlaying = IsPlaying();
	Stop();
	Sound = NewSound;
	if (bWasPlaying)
	{
		Play();
	}
}

double UAudioComponent::GetAudioTime() const
{
	const UWorld* World = PlayWorld.Get();
	// Uses real time, which runs on while the game is paused, so fades do too.
	return World ? World->GetRealTimeSeconds() : 0.0;
}

void UAudioComponent::StartPlaying(float FadeInDuration, float FadeVolumeLevel)
{
	if (bPlaying)
	{
		// StopPlaying instead of Stop, because Stop would destroy a bAutoDestroy component that is
		// only restarting.
		StopPlaying();
	}
	UWorld* World = GetWorld();
	if (!Sound || !World || World->bIsTearingDown)
	{
		return;
	}
	bPlaying = true;
	PlayWorld = World;
	// PlayWorld must be set by now, since GetAudioTime reads its clock.
	FadeStartTime = GetAudioTime();
	FadeDuration = FMath::Max(FadeInDuration, 0.0f);
	// Without a fade the level starts at its target.
	FadeFrom = FadeDuration > 0.0f ? 0.0f : FadeVolumeLevel;
	FadeTo = FadeVolumeLevel;
	bStopAtFadeEnd = false;

	FAudioLogEntry Entry = MakeEntry(*this, EAudioLogEvent::Started);
	Entry.FadeSeconds = FadeDuration;
	Entry.FadeLevel = FadeTo;
	FAudioLog::Record(Entry);
}

void UAudioComponent::StopPlaying()
{
	bPlaying = false;
	FAudioLog::Record(MakeEntry(*this, EAudioLogEvent::Stopped));
	PlayWorld = nullptr;
}

void UAudioComponent::Play(float StartTime)
{
	StartPlaying(0.0f, 1.0f);
}

void UAudioComponent::Stop()
{
	if (bPlaying)
	{
		StopPlaying();
		if (bAutoDestroy)
		{
			DestroyComponent();
		}
	}
}

void UAudioComponent::FadeIn(float FadeInDuration, float FadeVolumeLevel, float StartTime, const EAudioFaderCurve FadeCurve)
{
	StartPlaying(FadeInDuration, FadeVolumeLevel);
}

void UAudioComponent::FadeOut(float FadeOutDuration, float FadeVolumeLevel, const EAudioFaderCurve FadeCurve)
{
	if (!IsPlaying())
	{
		return;
	}
	// Silence with no fade time is a plain stop, including the bAutoDestroy handling.
	if (FadeOutDuration <= 0.0f && FadeVolumeLevel <= 0.0f)
	{
		Stop();
		return;
	}
	// Read before the fade fields are overwritten. A fade-in from 0 to 1 over 2 seconds,
	// interrupted after 1, continues from 0.5.
	FadeFrom = GetFadeLevel();
	FadeTo = FadeVolumeLevel;
	FadeStartTime = GetAudioTime();
	FadeDuration = FMath::Max(FadeOutDuration, 0.0f);
	// Only a fade to silence ends playback; a fade to 0.3 goes on playing at that level.
	bStopAtFadeEnd = FadeVolumeLevel <= 0.0f;

	FAudioLogEntry Entry = MakeEntry(*this, EAudioLogEvent::FadeOut);
	Entry.FadeSeconds = FadeDuration;
	Entry.FadeLevel = FadeTo;
	FAudioLog::Record(Entry);
}

void UAudioComponent::SetVolumeMultiplier(float NewVolumeMultiplier)
{
	VolumeMultiplier = NewVolumeMultiplier;
	// A change made while stopped is not logged by itself; the next entry carries the new volume.
	if (bPlaying)
	{
		FAudioLog::Record(MakeEntry(*this, EAudioLogEvent::VolumeChanged));
	}
}

void UAudioComponent::SetPitchMultiplier(float NewPitchMultiplier)
{
	PitchMultiplier = NewPitchMultiplier;
}

bool UAudioComponent::IsPlaying() const
{
	const UWorld* World = PlayWorld.Get();
	if (!bPlaying || !World || World->bIsTearingDown)
	{
		return false;
	}
	// Once a fade to silence has run out this answers false, although bPlaying stays set until
	// StopPlaying runs.
	return !(bStopAtFadeEnd && GetAudioTime() >= FadeStartTime + FadeDuration);
}

float UAudioComponent::GetFadeLevel() const
{
	if (!IsPlaying())
	{
		return 0.0f;
	}
	if (FadeDuration <= 0.0f)
	{
		return FadeTo;
	}
	// Fading from 1 to 0 over 4 seconds, 1 second in, gives Alpha 0.25 and a level of 0.75. The
	// clamp holds the target level afterwards.
	const double Alpha = FMath::Clamp((GetAudioTime() - FadeStartTime) / FadeDuration, 0.0, 1.0);
	return static_cast<float>(FadeFrom + (FadeTo - FadeFrom) * Alpha);
}

void UAudioComponent::OnUnregister()
{
	// Stop could call DestroyComponent in the middle of unregistering, so StopPlaying is used
	// directly.
	if (bPlaying)
	{
		StopPlaying();
	}
	Super::OnUnregister();
}
