/*
 * Requests an extra copy of a map in a running world at a chosen place. The arguments are checked
 * first, then a streaming object is created inside the world under a free name, given its map,
 * transform and load flags, and finally registered with the world. Failures return null and leave
 * bOutSuccess false.
 */
#include "Engine/LevelStreamingDynamic.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Maps/MapLoader.h"
#include "Misc/Paths.h"

ULevelStreamingDynamic::ULevelStreamingDynamic(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

ULevelStreamingDynamic* ULevelStreamingDynamic::LoadLevelInstance(UObject* WorldContextObject, FString LevelName, FVector Location, FRotator Rotation,
	bool& bOutSuccess, const FString& OptionalLevelNameOverride, TSubclassOf<ULevelStreamingDynamic> OptionalLevelStreamingClass, bool bLoadAsTempPackage)
{
	bOutSuccess = false;
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	const FString MapName = FMapLoader::MapNameFromPath(LevelName);
	if (!World || World->bIsTearingDown || MapName.IsEmpty() || !FPaths::FileExists(FMapLoader::MapFilePath(MapName)))
	{
		return nullptr;
	}
	UClass* Class = OptionalLevelStreamingClass.Get() ? OptionalLevelStreamingClass.Get() : ULevelStreamingDynamic::StaticClass();
	FName InstanceName(*OptionalLevelNameOverride);
	// A name already used inside this world can't serve again, so a unique one is made instead,
	// based on Arena_LevelInstance for a map called Arena.
	if (OptionalLevelNameOverride.IsEmpty() || StaticFindObjectFast(nullptr, World, InstanceName))
	{
		InstanceName = MakeUniqueObjectName(World, Class, FName(*(MapName + TEXT("_LevelInstance"))));
	}
	ULevelStreamingDynamic* Streaming = NewObject<ULevelStreamingDynamic>(World, Class, InstanceName);
	if (!Streaming)
	{
		return nullptr;
	}
	// All settings are in place before AddStreamingLevel, so the world is never handed a
	// half-filled entry.
	Streaming->SetWorldAssetPackageName(FName(*MapName));
	Streaming->LevelTransform = FTransform(Rotation, Location);
	Streaming->SetShouldBeLoaded(true);
	Streaming->SetShouldBeVisible(true);
	World->AddStreamingLevel(Streaming);
	bOutSuccess = true;
	return Streaming;
}
