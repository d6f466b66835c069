/*
 * Defines just a constructor that hands the initializer to the base.
 */
#include "Components/Visual.h"

UVisual::UVisual(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
