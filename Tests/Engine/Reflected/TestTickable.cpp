#include "TestTickable.h"

UTestTickable::UTestTickable(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}
