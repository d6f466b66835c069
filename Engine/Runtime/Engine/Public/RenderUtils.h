#pragma once

#include "CoreMinimal.h"

// The renderer's own test: ray tracing is enabled for the project and the driver supports it.
bool IsRayTracingEnabled();
