/*
 * Turns sound names into assets and plays them in 2D or at a place in the world. A requested name
 * is resolved through aliases, numbered variants and fallbacks to a list that is kept, and one
 * entry is picked at random; callers that already know the asset name skip that step. Both routes
 * end in the same two play methods, which load through a shared cache and hold sounds back while
 * the walkthrough is active. A sound that cannot be found is silently skipped.
 */
#include "QIRNAudio.h"

#include "Components/SceneComponent.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "HAL/PlatformTime.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/PlainName.h"
#include "QIRNTour.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"

namespace
{
	const TCHAR* const SoundFolder = TEXT("/Game/QIRN/FPS/Audio/");
	constexpr int32 MaxVariants = 12;
	// Limits how many names one request may try along the fallback chain, which also ends a chain
	// that loops.
	constexpr int32 MaxResolvePasses = 4;
	// Sound names are plain names, so that a name never leaves the sound folder. The longest name a
	// caller may ask for; asset names may carry a "_NN" variant suffix on top.
	constexpr int32 MaxRequestedNameLength = 64;
	// The three extra characters are the variant suffix, such as "_01".
	constexpr int32 MaxAssetNameLength = MaxRequestedNameLength + 3;
	constexpr double VoiceLineSpacing = 0.9;

	// Calm sounds that still play in 2D while the walkthrough is on.
	bool PassesWalkthrough(const FString& Name)
	{
		static const TCHAR* const Calm[] = {TEXT("UI_"), TEXT("AMB_"), TEXT("SFX_Step"), TEXT("SFX_Jump"), TEXT("SFX_Land")};
		for (const TCHAR* Prefix : Calm)
		{
			if (Name.StartsWith(Prefix, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}
}

// Returns null without an engine, a world or a game instance, so callers must test the result.
UQIRNAudio* UQIRNAudio::Get(const UObject* WorldContextObject)
{
	if (!GEngine)
	{
		return nullptr;
	}
	UWorld* World = GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull);
	UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UQIRNAudio>() : nullptr;
}

void UQIRNAudio::Initialize(FSubsystemCollectionBase& Collection)
{
	Near = CreateAttenuation();
	FSoundAttenuationSettings& N = Near->Attenuation;
	N.DistanceAlgorithm = EAttenuationDistanceModel::NaturalSound;
	N.AttenuationShape = EAttenuationShape::Sphere;
	N.dBAttenuationAtMax = -50.0f;
	N.AttenuationShapeExtents = FVector(200.0, 0.0, 0.0);
	N.FalloffDistance = 2800.0f;
	N.bAttenuate = true;
	N.bSpatialize = true;
	N.bAttenuateWithLPF = true;
	N.LPFRadiusMin = 600.0f;
	N.LPFRadiusMax = 3000.0f;
	N.LPFFrequencyAtMin = 20000.0f;
	N.LPFFrequencyAtMax = 3000.0f;

	Far = CreateAttenuation();
	FSoundAttenuationSettings& F = Far->Attenuation;
	// Far starts as a copy of Near, so the settings above must be complete first; a later change
	// to Near's shared values also changes Far. Near falls off from 200 to 3000, Far from 500 to
	// 9500.
	F = N;
	F.AttenuationShapeExtents = FVector(500.0, 0.0, 0.0);
	F.FalloffDistance = 9000.0f;
	F.LPFRadiusMin = 1500.0f;
	F.LPFRadiusMax = 8000.0f;
	F.LPFFrequencyAtMax = 1800.0f;
}

void UQIRNAudio::Deinitialize()
{
	// The handler is bound to this object, so it must be taken off a world that outlives it.
	if (UWorld* World = BoundWorld.Get())
	{
		World->RemoveOnActorSpawnedHandler(ActorSpawnedHandle);
	}
}

bool UQIRNAudio::IsTickable() const
{
	// The class default object is a template too and must not tick.
	return !IsTemplate();
}

ETickableTickType UQIRNAudio::GetTickableTickType() const
{
	return IsTemplate() ? ETickableTickType::Never : ETickableTickType::Always;
}

float UQIRNAudio::RandomIn(float Low, float High)
{
	return Low + (High - Low) * FMath::FRand();
}

// Builds a name from "_01" up to Count without checking that the asset exists; a missing one is
// simply not played.
FName UQIRNAudio::RandomVariant(const TCHAR* Name, int32 Count)
{
	return FName(*FString::Printf(TEXT("%s_%02d"), Name, FMath::RandRange(1, Count)));
}

// Walks up through the parent classes, so a class derived from a matching one is found under any
// name. Object must not be null.
bool UQIRNAudio::ClassChainContains(const UObject* Object, const TCHAR* Word)
{
	for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass())
	{
		if (Class->GetName().Contains(Word, ESearchCase::IgnoreCase))
		{
			return true;
		}
	}
	return false;
}

FVector UQIRNAudio::RootLocation(const AActor* Actor)
{
	const USceneComponent* Root = Actor->GetRootComponent();
	return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}

USoundAttenuation* UQIRNAudio::CreateAttenuation()
{
	return NewObject<USoundAttenuation>(this);
}

UWorld* UQIRNAudio::GetGameWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

const TMap<FString, FString>& UQIRNAudio::Aliases()
{
	static const TMap<FString, FString> Table = {
		{TEXT("SFX_HitTick"), TEXT("S_QIRN_HitTick")},
		{TEXT("SFX_KillConfirm"), TEXT("S_QIRN_KillConfirm")},
	};
	return Table;
}

// Links may be followed in turn: the shotgun falls back to the launcher and that to the rifle.
const TMap<FString, FString>& UQIRNAudio::FireFallbacks()
{
	static const TMap<FString, FString> Table = {
		{TEXT("SFX_SMG_Fire"), TEXT("SFX_Rifle_Fire")},		 {TEXT("SFX_Shotgun_Fire"), TEXT("SFX_Launcher_Fire")},
		{TEXT("SFX_Launcher_Fire"), TEXT("SFX_Rifle_Fire")}, {TEXT("SFX_Sniper_Fire"), TEXT("SFX_Rifle_Fire")},
		{TEXT("SFX_LMG_Fire"), TEXT("SFX_Rifle_Fire")},		 {TEXT("SFX_Suppressed_Fire"), TEXT("SFX_Pistol_Fire")},
	};
	return Table;
}

USoundBase* UQIRNAudio::LoadSound(FName Name)
{
	// A failed load is cached as null, so a missing asset is looked up on disk only once.
	if (const TObjectPtr<USoundBase>* Found = Cache.Find(Name))
	{
		return *Found;
	}
	const FString Short = Name.ToString();
	if (!FPlainName::IsValid(Short, MaxAssetNameLength))
	{
		return nullptr;
	}
	// An object path names the package and then the object in it, so SFX_Jump becomes
	// /Game/QIRN/FPS/Audio/SFX_Jump.SFX_Jump.
	const FString Path = FString::Printf(TEXT("%s%s.%s"), SoundFolder, *Short, *Short);
	USoundBase* Sound = Cast<USoundBase>(StaticLoadObject(USoundBase::StaticClass(), nullptr, *Path));
	Cache.Add(Name, Sound);
	return Sound;
}

// Finds the assets for a name once and picks one at random on each call. An asset with the exact
// name wins over numbered variants, and a fallback is tried only when neither exists. NAME_None
// means there is nothing to play.
FName UQIRNAudio::ResolveSound(const FString& Requested)
{
	const TArray<FName>* List = Resolved.Find(Requested);
	if (!List)
	{
		if (!FPlainName::IsValid(Requested, MaxRequestedNameLength))
		{
			return NAME_None;
		}
		TArray<FName> Found;
		FString Current = Requested;
		for (int32 Pass = 0; Pass < MaxResolvePasses; ++Pass)
		{
			const FString* Alias = Aliases().Find(Current);
			const FString Candidate = Alias ? *Alias : Current;
			if (LoadSound(FName(*Candidate)))
			{
				Found.Add(FName(*Candidate));
				break;
			}
			for (int32 Variant = 1; Variant <= MaxVariants; ++Variant)
			{
				const FName VariantName(*FString::Printf(TEXT("%s_%02d"), *Candidate, Variant));
				if (!LoadSound(VariantName))
				{
					// The first gap ends the search: with 01, 02 and 04 present, only the first
					// two are used.
					break;
				}
				Found.Add(VariantName);
			}
			const FString* Next = Found.Num() == 0 ? FireFallbacks().Find(Current) : nullptr;
			if (!Next)
			{
				break;
			}
			Current = *Next;
		}
		// An empty list is stored as well, so a name without assets is not searched for again.
		List = &Resolved.Add(Requested, MoveTemp(Found));
	}
	if (List->Num() == 0)
	{
		return NAME_None;
	}
	return (*List)[FMath::RandRange(0, List->Num() - 1)];
}

void UQIRNAudio::PlayNamed2D(FName Name, float Volume, float Pitch)
{
	if (QIRNTour::IsActive() && !PassesWalkthrough(Name.ToString()))
	{
		return;
	}
	UWorld* World = GetGameWorld();
	if (!World)
	{
		return;
	}
	if (USoundBase* Sound = LoadSound(Name))
	{
		// The last argument marks a UI sound, which is heard while the game is paused.
		UGameplayStatics::PlaySound2D(World, Sound, Volume, Pitch, 0.0f, nullptr, nullptr, true);
	}
}

void UQIRNAudio::PlayNamedAtLocation(FName Name, FVector Location, float Volume, float Pitch, bool bFar)
{
	// Unlike the 2D route, no prefix is let through here.
	if (QIRNTour::IsActive())
	{
		return;
	}
	UWorld* World = GetGameWorld();
	if (!World)
	{
		return;
	}
	if (USoundBase* Sound = LoadSound(Name))
	{
		UGameplayStatics::PlaySoundAtLocation(World, Sound, Location, FRotator::ZeroRotator, Volume, Pitch, 0.0f, bFar ? Far : Near,
											  nullptr, nullptr, nullptr);
	}
}

void UQIRNAudio::PlaySound2D(const FString& Name, float Volume, float PitchScale)
{
	const FName Asset = ResolveSound(Name);
	if (!Asset.IsNone())
	{
		PlayNamed2D(Asset, Volume, RandomIn(0.97f, 1.03f) * PitchScale);
	}
}

void UQIRNAudio::PlaySoundAtLocation(const FString& Name, FVector Location, float Volume, bool bFar, float PitchScale)
{
	const FName Asset = ResolveSound(Name);
	if (!Asset.IsNone())
	{
		PlayNamedAtLocation(Asset, Location, Volume, RandomIn(0.97f, 1.03f) * PitchScale, bFar);
	}
}

void UQIRNAudio::PlayUiSound(const UObject* WorldContextObject, FName Name, float Volume)
{
	if (UQIRNAudio* Audio = Get(WorldContextObject))
	{
		Audio->PlayNamed2D(Name, Volume, 1.0f);
	}
}

// The local player's own pawn is heard in 2D, others at their root. With bVariant set,
// VariantCount must match the numbered assets, since this route does not go through ResolveSound.
void UQIRNAudio::PlayAtActor(APawn* Pawn, FName Name, float Volume, bool bVariant, int32 VariantCount)
{
	UQIRNAudio* Audio = Pawn ? Get(Pawn) : nullptr;
	if (!Audio)
	{
		return;
	}
	const FName Asset = bVariant ? RandomVariant(*Name.ToString(), VariantCount) : Name;
	const float Pitch = RandomIn(0.97f, 1.03f);
	// Both tests are needed: a pawn run by AI on the server is locally controlled as well.
	if (Pawn->IsLocallyControlled() && Pawn->IsPlayerControlled())
	{
		Audio->PlayNamed2D(Asset, Volume, Pitch);
		return;
	}
	Audio->PlayNamedAtLocation(Asset, RootLocation(Pawn), Volume, Pitch, false);
}

void UQIRNAudio::PlayVoiceLine(const FString& Name, float Volume)
{
	const FName Asset = ResolveSound(TEXT("VO_") + Name);
	if (Asset.IsNone())
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// A line that comes too soon is dropped, not queued. The name is resolved before this, so a
	// missing line does not use up the gap.
	if (Now - LastVoiceLineTime < VoiceLineSpacing)
	{
		return;
	}
	LastVoiceLineTime = Now;
	PlayNamed2D(Asset, Volume, 1.0f);
}
