#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Tickable.h"
#include "QIRNAudio.generated.h"

class AActor;
class ACharacter;
class UCharacterMovementComponent;
class APawn;
class UAudioComponent;
class UPrimitiveComponent;
class USoundAttenuation;
class USoundBase;
class UWorld;

// What the sound service remembers of a character between frames.
struct FQIRNPawnAudioState
{
	FVector LastLocation = FVector::ZeroVector;
	// Horizontal distance walked since the last step sound.
	float StepDistance = 90.0f;
	// Seconds spent falling so far.
	float AirTime = 0.0f;
	double LastHP = 0.0;
	int32 LastMoveState = 0;
	// -1 when there is no previous value.
	int32 LastBullets = -1;
	TWeakObjectPtr<UObject> LastWeapon;
	bool bWasFalling = false;
	bool bWasAiming = false;
};

// A character as its sounds of one frame see it.
struct FQIRNPawnFrame
{
	ACharacter* Character = nullptr;
	FVector Location = FVector::ZeroVector;
	double HP = 0.0;
	// The listener's own character.
	bool bLocal = false;
	// Near enough to the listener for its movement and hit sounds.
	bool bAudible = false;
	bool bAlive = false;
};

// The volume of a character's sound for the listener's own character and for others.
struct FQIRNPawnVolume
{
	float Local;
	float Remote;
};

// A pickup's mesh and whether it was hidden in game at the last check.
struct FQIRNPickupMesh
{
	TWeakObjectPtr<UPrimitiveComponent> Mesh;
	bool bWasHidden = false;
};

// The game's sound service: sounds by short name under "/Game/QIRN/FPS/Audio/", with numbered
// variants, aliases and fire fall-backs, in 2D or at a location with a near or far attenuation;
// the music and ambience of each map; the gameplay sounds of the listen-server maps.
UCLASS()
class UQIRNAudio : public UGameInstanceSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	// The service of the context's game instance, or null.
	static UQIRNAudio* Get(const UObject* WorldContextObject);

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;

	virtual void Tick(float DeltaTime) override;
	virtual bool IsTickable() const override;
	virtual bool IsTickableWhenPaused() const override { return true; }
	virtual ETickableTickType GetTickableTickType() const override;
	virtual TStatId GetStatId() const override { return TStatId(); }

	// The asset of the short name, loaded once; null (and never loaded again) when missing.
	USoundBase* LoadSound(FName Name);
	// An asset name to play for the requested name (aliases, variants, fire fall-backs), picked at
	// random among those found; NAME_None when there is none.
	FName ResolveSound(const FString& Requested);

	// Exactly the named asset.
	void PlayNamed2D(FName Name, float Volume, float Pitch);
	void PlayNamedAtLocation(FName Name, FVector Location, float Volume, float Pitch, bool bFar);

	// The name resolved, at a slightly random pitch.
	void PlaySound2D(const FString& Name, float Volume = 1.0f, float PitchScale = 1.0f);
	void PlaySoundAtLocation(const FString& Name, FVector Location, float Volume = 1.0f, bool bFar = false, float PitchScale = 1.0f);

	// An interface sound: the exact asset, in 2D, at pitch 1.
	static void PlayUiSound(const UObject* WorldContextObject, FName Name, float Volume = 1.0f);
	// In 2D for the local player's own pawn, else at the pawn with the near preset. With bVariant
	// one of the variants 1 to VariantCount of the name.
	static void PlayAtActor(APawn* Pawn, FName Name, float Volume, bool bVariant, int32 VariantCount);
	// "VO_" followed by the name, at least 0.9 s after the last voice line, else dropped.
	void PlayVoiceLine(const FString& Name, float Volume);

	// One shot of the gun: the listener's own in 2D without a location, else at the location.
	void PlayGunFire(const FString& GunId, const FVector* Location, bool bSuppressed, bool bFar, float Volume);

	// Replaces the music (the old one fades out over 1 s).
	void PlayMusic(FName Name, float BaseVolume, float FadeInSeconds);
	void StopMusic(float FadeOutSeconds);
	// The player's music volume, 0..1 (0.7 when not set).
	static float GetMusicVolume();
	// Stores the music volume (clamped to 0..1) and applies it to the playing music.
	static void SetMusicVolume(const UObject* WorldContextObject, float Volume);

	// A numeric, byte or enumeration member of the object by name; Default otherwise.
	static double GetNumberProperty(const UObject* Object, FName Member, double Default);

	// Set while a crossplay match owns the world: the listen-server match sounds stay off.
	bool bCrossplayMatch = false;

private:
	static const TMap<FString, FString>& Aliases();
	static const TMap<FString, FString>& FireFallbacks();
	static const TMap<FString, FString>& ClassFireSounds();
	static const TMap<FString, float>& GunFirePitch();

	// A random value in [Low, High].
	static float RandomIn(float Low, float High);
	// The name with a random variant 1 to Count: "Name_NN".
	static FName RandomVariant(const TCHAR* Name, int32 Count);
	// Whether the name of the object's class or of one of its super classes contains the word.
	static bool ClassChainContains(const UObject* Object, const TCHAR* Word);
	// The location of the actor's root component; the origin without one.
	static FVector RootLocation(const AActor* Actor);

	USoundAttenuation* CreateAttenuation();
	UWorld* GetGameWorld() const;

	void OnWorldChanged(UWorld* World);
	void BindBulletEvents(AActor* Actor);
	UFUNCTION()
	void OnBulletDestroyed(AActor* Bullet);

	void PlayMatchAudio(UWorld* World, float DeltaSeconds);
	// A character's sounds of the frame: steps, jumps and landings, movement states, shots, aiming
	// and hits, each against what the state remembers of the last frame.
	void PlayPawnAudio(ACharacter* Character, bool bLocal, FVector Listener, float DeltaSeconds);
	void PlayPawnMovement(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, const UCharacterMovementComponent* Movement, bool bFalling, float DeltaSeconds);
	void PlayPawnMoveState(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, int32 MoveState);
	void PlayPawnShots(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State, UObject* Weapon, int32 Bullets, FVector Listener);
	// The impact of the own character's shot where its view meets the world, on clients only.
	void PlayOwnShotImpact(ACharacter* Character);
	void PlayPawnAim(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State);
	void PlayPawnHurt(const FQIRNPawnFrame& Frame, FQIRNPawnAudioState& State);
	// In 2D for the own character, else at it when audible; volume times Loudness, slightly random pitch.
	void EmitPawnSound(const FQIRNPawnFrame& Frame, FName Name, const FQIRNPawnVolume& Volume, float Loudness = 1.0f);

	UPROPERTY()
	TMap<FName, TObjectPtr<USoundBase>> Cache;
	UPROPERTY()
	TObjectPtr<USoundAttenuation> Near;
	UPROPERTY()
	TObjectPtr<USoundAttenuation> Far;
	UPROPERTY()
	TObjectPtr<UAudioComponent> Music;
	UPROPERTY()
	TObjectPtr<UAudioComponent> Ambience;

	TWeakObjectPtr<UWorld> BoundWorld;
	TMap<TWeakObjectPtr<AActor>, FQIRNPawnAudioState> PawnStates;
	TArray<FQIRNPickupMesh> PickupMeshes;
	FDelegateHandle ActorSpawnedHandle;
	float TimeInWorld = 0.0f;
	float MusicBaseVolume = 0.0f;
	double LastDryFireTime = 0.0;
	bool bMenuMap = false;
	bool bMatchStartPlayed = false;
	bool bMatchEndPlayed = false;
	TMap<FString, TArray<FName>> Resolved;
	double LastVoiceLineTime = 0.0;
};
