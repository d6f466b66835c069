#pragma once

#include "CoreMinimal.h"
#include "Engine/LevelStreaming.h"
#include "Templates/SubclassOf.h"
#include "LevelStreamingDynamic.generated.h"

// A level instance streamed in at run time: a map file placed with a transform in a running world.
UCLASS()
class ULevelStreamingDynamic : public ULevelStreaming
{
	GENERATED_BODY()

public:
	ULevelStreamingDynamic(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get());

	// Asks for the map (a name or a path to it) to be loaded into the context's world at the end
	// of the frame, moved by Location and Rotation; OnLevelLoaded and OnLevelShown follow then.
	// Null, with bOutSuccess false, when there is no world or no such map.
	static ULevelStreamingDynamic* LoadLevelInstance(UObject* WorldContextObject, FString LevelName, FVector Location, FRotator Rotation,
		bool& bOutSuccess, const FString& OptionalLevelNameOverride = TEXT(""),
		TSubclassOf<ULevelStreamingDynamic> OptionalLevelStreamingClass = nullptr, bool bLoadAsTempPackage = false);
};
