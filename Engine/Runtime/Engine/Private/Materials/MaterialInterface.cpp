/*
 * Defines the material interface's constructor, which only forwards to its base.
 */
#include "Materials/MaterialInterface.h"

UMaterialInterface::UMaterialInterface(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
