/*
 * Holds one process-wide resolver behind a mutex, so Current can copy it from another thread. A
 * newer instance replaces it, and destroying either leaves none installed.
 */
#include "TestHostResolver.h"

#include <mutex>

namespace
{
	std::mutex ResolverMutex;
	FTestHostResolver::FResolve Installed;
}

FTestHostResolver::FTestHostResolver(FResolve InResolve)
{
	const std::lock_guard<std::mutex> Lock(ResolverMutex);
	Installed = MoveTemp(InResolve);
}

FTestHostResolver::~FTestHostResolver()
{
	const std::lock_guard<std::mutex> Lock(ResolverMutex);
	Installed = FResolve();
}

FTestHostResolver::FResolve FTestHostResolver::Current()
{
	const std::lock_guard<std::mutex> Lock(ResolverMutex);
	return Installed;
}
