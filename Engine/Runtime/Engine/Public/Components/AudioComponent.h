#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "AudioComponent.generated.h"

class USoundAttenuation;
class USoundBase;

enum class EAudioFaderCurve : uint8
{
	Linear,
	Logarithmic,
	SCurve,
	Sin
};

// A sound that keeps playing in a world until stopped, whose volume can change while it plays.
// It plays no longer than its world: once the world is torn down it is not playing. Fades run on
// the world's real time, so they go on while the game is paused.
UCLASS()
class UAudioComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UAudioComponent(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	TObjectPtr<USoundBase> Sound;

	UPROPERTY()
	TObjectPtr<USoundAttenuation> AttenuationSettings;

	UPROPERTY()
	float VolumeMultiplier = 1.0f;

	UPROPERTY()
	float PitchMultiplier = 1.0f;

	// Interface sounds keep playing while the game is paused.
	UPROPERTY()
	uint8 bIsUISound : 1;

	// Destroyed when it stops.
	UPROPERTY()
	uint8 bAutoDestroy : 1;

	void SetSound(USoundBase* NewSound);

	// Starts (or restarts) the sound from the beginning.
	virtual void Play(float StartTime = 0.0f);
	virtual void Stop();
	// Starts the sound at silence, rising to FadeVolumeLevel over FadeInDuration seconds.
	virtual void FadeIn(float FadeInDuration, float FadeVolumeLevel = 1.0f, float StartTime = 0.0f,
						const EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
	// Fades to FadeVolumeLevel over FadeOutDuration seconds; at level 0 the sound then stops.
	virtual void FadeOut(float FadeOutDuration, float FadeVolumeLevel, const EAudioFaderCurve FadeCurve = EAudioFaderCurve::Linear);
	void SetVolumeMultiplier(float NewVolumeMultiplier);
	void SetPitchMultiplier(float NewPitchMultiplier);
	bool IsPlaying() const;

	// The fader's level now, 0..1, on top of the volume multiplier. Linear for every curve.
	float GetFadeLevel() const;

protected:
	void OnUnregister() override;

private:
	double GetAudioTime() const;
	void StartPlaying(float FadeInDuration, float FadeVolumeLevel);
	// Ends the sound; bAutoDestroy then destroys the component.
	void StopPlaying();

	bool bPlaying = false;
	TWeakObjectPtr<UWorld> PlayWorld;
	double FadeStartTime = 0.0;
	float FadeDuration = 0.0f;
	float FadeFrom = 1.0f;
	float FadeTo = 1.0f;
	bool bStopAtFadeEnd = false;
};
