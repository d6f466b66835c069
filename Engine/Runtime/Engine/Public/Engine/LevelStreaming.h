#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "LevelStreaming.generated.h"

class ULevel;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLevelStreamingLoadedStatus);

// A level of the world loaded from its own map file next to the persistent level.
UCLASS()
class ULevelStreaming : public UObject
{
	GENERATED_BODY()

public:
	ULevelStreaming(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	UPROPERTY()
	FLevelStreamingLoadedStatus OnLevelLoaded;

	UPROPERTY()
	FLevelStreamingLoadedStatus OnLevelShown;

	// The map's name, e.g. "L_QIRN_FPS_Halls".
	FName GetWorldAssetPackageFName() const { return PackageName; }
	void SetWorldAssetPackageName(FName InPackageName) { PackageName = InPackageName; }

	ULevel* GetLoadedLevel() const { return LoadedLevel; }
	bool IsLevelLoaded() const { return LoadedLevel != nullptr; }
	bool IsLevelVisible() const { return LoadedLevel != nullptr && bShouldBeVisible; }
	bool ShouldBeLoaded() const { return bShouldBeLoaded; }
	void SetShouldBeLoaded(bool bInShouldBeLoaded) { bShouldBeLoaded = bInShouldBeLoaded; }
	void SetShouldBeVisible(bool bInShouldBeVisible) { bShouldBeVisible = bInShouldBeVisible; }
	bool GetShouldBeVisibleFlag() const { return bShouldBeVisible; }

	// The level loaded from the map file, once it is in the world.
	void SetLoadedLevel(ULevel* Level) { LoadedLevel = Level; }

	// Where the level's content is placed in the world.
	FTransform LevelTransform;

	UWorld* GetWorld() const override;

private:

	UPROPERTY()
	TObjectPtr<ULevel> LoadedLevel;

	UPROPERTY()
	FName PackageName;

	bool bShouldBeLoaded = true;
	bool bShouldBeVisible = true;
};
