/*
 * Finds the world through the outer chain, so a streaming level must be created inside one.
 */
#include "Engine/LevelStreaming.h"
#include "Engine/World.h"

ULevelStreaming::ULevelStreaming(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UWorld* ULevelStreaming::GetWorld() const { return GetTypedOuter<UWorld>(); }
