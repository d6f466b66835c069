/*
 * Holds the ray-tracing support flags, which start false, and registers the Lumen console
 * variables under their names with default values.
 */
#include "RenderUtils.h"

#include "HAL/IConsoleManager.h"
#include "RHI.h"

bool GRHISupportsRayTracing = false;
bool GRHISupportsRayTracingShaders = false;

namespace
{
	// The renderer's settings that the game changes.
	TAutoConsoleVariable<int32> CVarLumenHardwareRayTracing(TEXT("r.Lumen.HardwareRayTracing"), 0,
															TEXT("Lumen uses hardware ray tracing where it is supported."));
	TAutoConsoleVariable<int32> CVarLumenHardwareRayTracingLightingMode(TEXT("r.Lumen.HardwareRayTracing.LightingMode"), 0,
																		TEXT("How Lumen lights hardware ray-tracing hits: 0 from its surface cache."));
	TAutoConsoleVariable<int32> CVarLumenTranslucentRefraction(TEXT("r.Lumen.Reflections.HardwareRayTracing.Translucent.Refraction.EnableForProject"),
															   1, TEXT("Lumen traces refraction through translucent surfaces with hardware ray tracing."));
}

// Reports the support flag alone; neither the ray-tracing shader flag nor the console variables
// above affect the answer.
bool IsRayTracingEnabled()
{
	return GRHISupportsRayTracing;
}
