/*
 * Hands out one shared streaming manager, created at the first call.
 */
#include "ContentStreaming.h"

IStreamingManager& IStreamingManager::Get()
{
	static IStreamingManager Manager;
	return Manager;
}
