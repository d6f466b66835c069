#pragma once

#include "CoreMinimal.h"

// What the graphics driver reports. The layer has no graphics card: both are false unless a test
// or a setting turns them on.
extern bool GRHISupportsRayTracing;
extern bool GRHISupportsRayTracingShaders;
