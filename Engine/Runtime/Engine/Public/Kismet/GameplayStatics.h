#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Templates/SubclassOf.h"
#include "GameplayStatics.generated.h"

class AActor;
class ACharacter;
class AController;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class UAudioComponent;
class UDamageType;
class UDecalComponent;
class UGameInstance;
class UInitialActiveSoundParams;
class UMaterialInterface;
class USoundAttenuation;
class USoundBase;
class USoundConcurrency;

UCLASS()
class UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UGameplayStatics(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);
	static APawn* GetPlayerPawn(const UObject* WorldContextObject, int32 PlayerIndex);
	static ACharacter* GetPlayerCharacter(const UObject* WorldContextObject, int32 PlayerIndex);
	static AGameModeBase* GetGameMode(const UObject* WorldContextObject);
	static AGameStateBase* GetGameState(const UObject* WorldContextObject);

	static void GetAllActorsOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass, TArray<AActor*>& OutActors);
	static void GetAllActorsWithTag(const UObject* WorldContextObject, FName Tag, TArray<AActor*>& OutActors);
	static AActor* GetActorOfClass(const UObject* WorldContextObject, TSubclassOf<AActor> ActorClass);

	// Travels to the map at the end of the frame with the options ("game=...?key=value").
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString(TEXT("")));
	static FString GetCurrentLevelName(const UObject* WorldContextObject, bool bRemovePrefixString = true);

	// Options are "?Key=Value" or "?Key" parts; keys compare without case.
	static bool HasOption(FString Options, const FString& InKey);
	static FString ParseOption(FString Options, const FString& Key);
	static int32 GetIntOption(const FString& Options, const FString& Key, int32 DefaultValue);
	static bool GrabOption(FString& Options, FString& ResultString);
	static void GetKeyValue(const FString& Pair, FString& Key, FString& Value);

	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	static bool IsGamePaused(const UObject* WorldContextObject);
	static float GetWorldDeltaSeconds(const UObject* WorldContextObject);
	static double GetTimeSeconds(const UObject* WorldContextObject);
	static double GetRealTimeSeconds(const UObject* WorldContextObject);
	static double GetUnpausedTimeSeconds(const UObject* WorldContextObject);

	// DamagedActor->TakeDamage with a damage event of the class; the damage taken.
	static float ApplyDamage(AActor* DamagedActor, float BaseDamage, AController* EventInstigator, AActor* DamageCauser,
		TSubclassOf<UDamageType> DamageTypeClass);

	// A pinhole projection through the player's view point onto the viewport (1920x1080 unless
	// set) with the view's horizontal field of view; false for points behind the view.
	static bool ProjectWorldToScreen(APlayerController const* Player, const FVector& WorldPosition, FVector2D& ScreenPosition,
		bool bPlayerViewportRelative = false);

	// Sounds (Private/Kismet/GameplayStaticsAudio.cpp). A 2D sound plays for the listener alone;
	// a UI sound keeps playing while the game is paused.
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f,
		float StartTime = 0.0f, USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr, bool bIsUISound = true);
	static void PlaySoundAtLocation(const UObject* WorldContextObject, USoundBase* Sound, FVector Location, FRotator Rotation,
		float VolumeMultiplier = 1.0f, float PitchMultiplier = 1.0f, float StartTime = 0.0f, USoundAttenuation* AttenuationSettings = nullptr,
		USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr, const UInitialActiveSoundParams* InitialParams = nullptr);
	// A 2D sound as a component that plays until stopped, ending with its world.
	static UAudioComponent* SpawnSound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.0f,
		float PitchMultiplier = 1.0f, float StartTime = 0.0f, USoundConcurrency* ConcurrencySettings = nullptr,
		bool bPersistAcrossLevelTransition = false, bool bAutoDestroy = true);

	// A decal of the material in the world, owned by its world settings, gone after LifeSpan
	// seconds (0: kept) (Private/Kismet/GameplayStaticsDecals.cpp); null without a material or world.
	static UDecalComponent* SpawnDecalAtLocation(const UObject* WorldContextObject, UMaterialInterface* DecalMaterial, FVector DecalSize,
		FVector Location, FRotator Rotation = FRotator(-90, 0, 0), float LifeSpan = 0.0f);
};
