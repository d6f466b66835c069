/*
 * Holds just a constructor that passes its initializer on to the parent.
 */
#include "Kismet/BlueprintFunctionLibrary.h"

UBlueprintFunctionLibrary::UBlueprintFunctionLibrary(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
