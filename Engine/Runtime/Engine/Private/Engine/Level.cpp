/*
 * A level is persistent when its owning world names it so; without an owner it isn't.
 */
#include "Engine/Level.h"
#include "Engine/World.h"

ULevel::ULevel(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

bool ULevel::IsPersistentLevel() const { return OwningWorld && OwningWorld->PersistentLevel == this; }
