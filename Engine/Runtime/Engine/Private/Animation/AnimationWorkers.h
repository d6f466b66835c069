#pragma once

#include <functional>
#include <future>

// The engine's animation worker threads: pose evaluations run here while the game thread goes on.
// A launched job's future is ready once the job has run; waiting on it hands its results over.
namespace AnimationWorkers
{
	std::future<void> Launch(std::function<void()> Job);
}
