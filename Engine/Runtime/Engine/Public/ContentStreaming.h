#pragma once

#include "CoreMinimal.h"

// The engine's streaming of resources (textures, meshes) in the background. Headless, nothing
// streams: the count of resources still waiting is what a test sets.
class IStreamingManager
{
public:
	static IStreamingManager& Get();
	virtual ~IStreamingManager() = default;

	// Resources asked for and not yet streamed in.
	virtual int32 GetNumWantingResources() const { return NumWantingResources; }
	void SetNumWantingResources(int32 InNumWantingResources) { NumWantingResources = FMath::Max(InNumWantingResources, 0); }

private:
	int32 NumWantingResources = 0;
};
