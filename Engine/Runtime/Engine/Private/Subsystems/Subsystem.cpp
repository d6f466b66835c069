/*
 * Defines the subsystem base constructor, which only forwards its initializer.
 */
#include "Subsystems/Subsystem.h"

USubsystem::USubsystem(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
