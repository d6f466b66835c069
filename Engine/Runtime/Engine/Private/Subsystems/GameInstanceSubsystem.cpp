/*
 * Finds the owning game instance through the subsystem's outer, giving null for any other outer.
 */
#include "Subsystems/GameInstanceSubsystem.h"
#include "Engine/GameInstance.h"

UGameInstanceSubsystem::UGameInstanceSubsystem(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const { return Cast<UGameInstance>(GetOuter()); }
