// The sound functions of UGameplayStatics.
#include "Kismet/GameplayStatics.h"

#include "Audio/AudioLog.h"
#include "Components/AudioComponent.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"

namespace
{
	// Gate for the sound functions here: null for a missing sound, engine or world, and also for a
	// world being torn down, so no sound starts during shutdown.
	UWorld* GetSoundWorld(const UObject* WorldContextObject, const USoundBase* Sound)
	{
		if (!Sound || !GEngine)
		{
			return nullptr;
		}
		UWorld* World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull);
		return World && !World->bIsTearingDown ? World : nullptr;
	}

	// Writes one Started entry to the audio log, stamped with the world's time and pause state at
	// the call. World and Sound are dereferenced without a test, so callers must first get a
	// non-null world from GetSoundWorld, which also proves the sound.
	void RecordOneShot(const UWorld* World, const USoundBase* Sound, bool b2D, const FVector& Location, USoundAttenuation* Attenuation,
					   float Volume, float Pitch, bool bIsUISound)
	{
		FAudioLogEntry Entry;
		Entry.Event = EAudioLogEvent::Started;
		Entry.AssetPath = Sound->GetPathName();
		Entry.b2D = b2D;
		Entry.Location = Location;
		Entry.Attenuation = Attenuation;
		Entry.Volume = Volume;
		Entry.Pitch = Pitch;
		Entry.WorldTime = World->GetTimeSeconds();
		Entry.bPaused = World->IsPaused();
		Entry.bUISound = bIsUISound;
		FAudioLog::Record(Entry);
	}
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier,
								   float StartTime, USoundConcurrency* ConcurrencySettings, const AActor* OwningActor, bool bIsUISound)
{
	if (const UWorld* World = GetSoundWorld(WorldContextObject, Sound))
	{
		// A 2D sound has no place, so it is logged at the origin without attenuation.
		RecordOneShot(World, Sound, true, FVector::ZeroVector, nullptr, VolumeMultiplier, PitchMultiplier, bIsUISound);
	}
}

void UGameplayStatics::PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
										   float VolumeMultiplier, float PitchMultiplier, float StartTime, USoundAttenuation* AttenuationSettings,
										   USoundConcurrency* ConcurrencySettings, const AActor* OwningActor,
										   const UInitialActiveSoundParams* InitialParams)
{
	if (const UWorld* World = GetSoundWorld(WorldContextObject, Sound))
	{
		// A sound placed in the world is never logged as a UI sound.
		RecordOneShot(World, Sound, false, Location, AttenuationSettings, VolumeMultiplier, PitchMultiplier, false);
	}
}

// Unlike the one-shot functions, this creates a component that the caller can go on controlling.
// Null means that the sound or world was unusable or no component could be made.
UAudioComponent* UGameplayStatics::SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier,
												float PitchMultiplier, float StartTime, USoundConcurrency* ConcurrencySettings,
												bool bPersistAcrossLevelTransition, bool bAutoDestroy)
{
	UWorld* World = GetSoundWorld(WorldContextObject, Sound);
	if (!World)
	{
		return nullptr;
	}
	// The world settings actor is the preferred outer; the world itself serves when there is none.
	UObject* Outer = World->GetWorldSettings() ? static_cast<UObject*>(World->GetWorldSettings()) : static_cast<UObject*>(World);
	UAudioComponent* Component = NewObject<UAudioComponent>(Outer, UAudioComponent::StaticClass());
	if (!Component)
	{
		return nullptr;
	}
	// Sound, multipliers and flags are set before registration and Play, so playback starts with
	// them in place.
	Component->Sound = Sound;
	Component->SetVolumeMultiplier(VolumeMultiplier);
	Component->SetPitchMultiplier(PitchMultiplier);
	Component->bIsUISound = true;
	Component->bAutoDestroy = bAutoDestroy;
	Component->RegisterComponentWithWorld(World);
	Component->Play(StartTime);
	return Component;
}
