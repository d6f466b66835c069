/*
 * Runs the music and ambience of the current world and keeps the music volume setting. Tick
 * compares the game world with the one it last set up; on a change, OnWorldChanged drops the old
 * state and starts the sounds that suit the map. PlayMusic, Tick and SetMusicVolume work on the
 * same Music component and multiply the saved setting by MusicBaseVolume, so a track's own level
 * and the player's choice stay separate. The setting lives in the game user settings config and is
 * read from there on use.
 */
#include "QIRNAudio.h"

#include "Components/AudioComponent.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "QIRNTour.h"
#include "Sound/SoundBase.h"
#include "Sound/SoundWave.h"

namespace
{
	const TCHAR* const SettingsSection = TEXT("QIRN");
	const TCHAR* const MusicVolumeKey = TEXT("MusicVolume");
	constexpr float DefaultMusicVolume = 0.7f;

	// Matches part of the name because play-in-editor puts a prefix before the map name.
	bool IsGameMap(const FString& MapName)
	{
		return MapName.Contains(TEXT("L_QIRN_FPS"), ESearchCase::IgnoreCase) || MapName.Contains(TEXT("L_QIRN_Terminal"), ESearchCase::IgnoreCase);
	}

	// Turns looping on for a sound wave; other sounds loop as they are made.
	void SetLooping(USoundBase* Sound)
	{
		if (USoundWave* Wave = Cast<USoundWave>(Sound))
		{
			Wave->bLooping = true;
		}
	}
}

void UQIRNAudio::Tick(float DeltaTime)
{
	UWorld* World = GetGameWorld();
	if (!World || !World->HasBegunPlay())
	{
		return;
	}
	if (World != BoundWorld.Get())
	{
		OnWorldChanged(World);
	}
	TimeInWorld += DeltaTime;

	if (Music)
	{
		// Worked out again on every running tick, so a tour mutes the music and its end restores
		// it. With the default setting the match track gets 0.7 * 0.2 = 0.14.
		const float Target = QIRNTour::IsActive() ? 0.0f : GetMusicVolume() * MusicBaseVolume;
		if (FMath::Abs(Music->VolumeMultiplier - Target) > 0.00000001f)
		{
			Music->SetVolumeMultiplier(Target);
		}
	}

	if (!bMenuMap && !bCrossplayMatch && BoundWorld.IsValid() && IsGameMap(World->GetMapName()) && !World->IsPaused())
	{
		PlayMatchAudio(World, DeltaTime);
	}
}

void UQIRNAudio::OnWorldChanged(UWorld* World)
{
	// The handler belongs to the old world, so it must come off before BoundWorld and the handle
	// are replaced.
	if (UWorld* Old = BoundWorld.Get())
	{
		Old->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
	}
	BoundWorld = World;
	// Cleared before PlayMusic runs, which would otherwise fade out a component of the world just
	// left.
	Music = nullptr;
	Ambience = nullptr;
	PawnStates.Empty();
	PickupMeshes.Empty();
	TimeInWorld = 0.0f;
	bMatchStartPlayed = false;
	bMatchEndPlayed = false;

	const FString MapName = World->GetMapName();
	bMenuMap = MapName.Contains(TEXT("L_QIRN_Menu"), ESearchCase::IgnoreCase);
	if (bMenuMap)
	{
		PlayMusic(TEXT("MX_Lobby"), 0.55f, 2.5f);
		return;
	}
	if (!IsGameMap(MapName))
	{
		return;
	}

	PlayMusic(TEXT("MX_Match"), 0.2f, 4.0f);

	if (USoundBase* AmbienceSound = LoadSound(TEXT("AMB_Museum")))
	{
		SetLooping(AmbienceSound);
		Ambience = UGameplayStatics::SpawnSound2D(World, AmbienceSound, 0.5f, 1.0f, 0.0f, nullptr, false, false);
		if (Ambience)
		{
			// UI sounds keep playing while the game is paused.
			Ambience->bIsUISound = true;
			Ambience->FadeIn(3.0f, 1.0f, 0.0f, EAudioFaderCurve::Linear);
		}
	}

	ActorSpawnedHandle = World->AddOnActorSpawnedHandler(FOnActorSpawned::FDelegate::CreateUObject(this, &UQIRNAudio::BindBulletEvents));

	// Collects the pickups already in the world, each mesh with its present hidden state as the
	// starting point for later comparison.
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (!ClassChainContains(*It, TEXT("BP_ShooterPickup")))
		{
			continue;
		}
		TArray<UPrimitiveComponent*> Primitives;
		It->GetComponents<UPrimitiveComponent>(Primitives);
		for (UPrimitiveComponent* Primitive : Primitives)
		{
			if (Primitive->GetName().Equals(TEXT("StaticMesh"), ESearchCase::IgnoreCase))
			{
				PickupMeshes.Add({Primitive, Primitive->bHiddenInGame != 0});
			}
		}
	}
}

void UQIRNAudio::PlayMusic(FName Name, float BaseVolume, float FadeInSeconds)
{
	if (Music)
	{
		Music->FadeOut(1.0f, 0.0f, EAudioFaderCurve::Linear);
		Music = nullptr;
	}
	UWorld* World = GetGameWorld();
	if (!World)
	{
		return;
	}
	USoundBase* Sound = LoadSound(Name);
	if (!Sound)
	{
		return;
	}
	SetLooping(Sound);
	MusicBaseVolume = BaseVolume;
	Music = UGameplayStatics::SpawnSound2D(World, Sound, 1.0f, 1.0f, 0.0f, nullptr, false, false);
	if (!Music)
	{
		return;
	}
	Music->bIsUISound = true;
	Music->SetVolumeMultiplier(GetMusicVolume() * BaseVolume);
	Music->FadeIn(FadeInSeconds, 1.0f, 0.0f, EAudioFaderCurve::Linear);
}

void UQIRNAudio::StopMusic(float FadeOutSeconds)
{
	if (Music)
	{
		Music->FadeOut(FadeOutSeconds, 0.0f, EAudioFaderCurve::Linear);
		// Letting go of the component at once keeps Tick from changing its volume during the fade.
		Music = nullptr;
	}
}

float UQIRNAudio::GetMusicVolume()
{
	float Volume = DefaultMusicVolume;
	if (GConfig)
	{
		// A missing key leaves Volume at the default set above.
		GConfig->GetFloat(SettingsSection, MusicVolumeKey, Volume, GGameUserSettingsIni);
	}
	// Clamping cannot repair NaN, so a value that is not finite falls back to the default.
	return FMath::IsFinite(Volume) ? FMath::Clamp(Volume, 0.0f, 1.0f) : DefaultMusicVolume;
}

void UQIRNAudio::SetMusicVolume(const UObject* WorldContextObject, float Volume)
{
	if (GConfig)
	{
		GConfig->SetFloat(SettingsSection, MusicVolumeKey, FMath::Clamp(Volume, 0.0f, 1.0f), GGameUserSettingsIni);
		GConfig->Flush(false, GGameUserSettingsIni);
	}
	UQIRNAudio* Audio = Get(WorldContextObject);
	if (Audio && Audio->Music)
	{
		Audio->Music->SetVolumeMultiplier(GetMusicVolume() * Audio->MusicBaseVolume);
	}
}
