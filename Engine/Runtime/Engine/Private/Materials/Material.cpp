/*
 * Defines the material constructor, which does nothing beyond passing its initializer on.
 */
#include "Materials/Material.h"

UMaterial::UMaterial(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
