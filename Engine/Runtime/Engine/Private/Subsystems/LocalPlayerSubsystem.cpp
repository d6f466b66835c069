/*
 * Finds the owning local player through the subsystem's outer, giving null when it is another
 * type.
 */
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Engine/LocalPlayer.h"
#include "Templates/Casts.h"

ULocalPlayerSubsystem::ULocalPlayerSubsystem(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

ULocalPlayer* ULocalPlayerSubsystem::GetLocalPlayer() const { return Cast<ULocalPlayer>(GetOuter()); }
