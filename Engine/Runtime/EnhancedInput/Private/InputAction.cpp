/*
 * Defines an action's constructor, which only passes on to UObject.
 */
#include "InputAction.h"

UInputAction::UInputAction(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
