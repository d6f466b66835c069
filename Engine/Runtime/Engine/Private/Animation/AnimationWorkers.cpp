/*
 * Runs jobs on a pool that is created at the first launch. Launch queues a job and wakes one
 * worker; the returned future carries its completion or its exception. A job must not wait for
 * another one, since with a single worker that would never end.
 */
#include "Animation/AnimationWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
	// A few threads taking jobs in order; they finish the queue and stop at process exit.
	class FWorkerPool
	{
	public:
		FWorkerPool()
		{
			// hardware_concurrency may return 0, which becomes 1; 16 becomes 4.
			const unsigned Count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
			for (unsigned Index = 0; Index < Count; ++Index)
			{
				Threads.emplace_back([this] { Run(); });
			}
		}

		~FWorkerPool()
		{
			{
				std::lock_guard<std::mutex> Guard(Lock);
				bStopping = true;
			}
			Wake.notify_all();
			for (std::thread& Thread : Threads)
			{
				Thread.join();
			}
		}

		std::future<void> Launch(std::function<void()> Job)
		{
			// std::function needs a copyable callable and packaged_task only moves, hence the
			// shared pointer.
			auto Task = std::make_shared<std::packaged_task<void()>>(std::move(Job));
			std::future<void> Done = Task->get_future();
			{
				std::lock_guard<std::mutex> Guard(Lock);
				Queue.emplace_back([Task] { (*Task)(); });
			}
			Wake.notify_one();
			return Done;
		}

	private:
		void Run()
		{
			for (;;)
			{
				std::function<void()> Job;
				{
					std::unique_lock<std::mutex> Guard(Lock);
					Wake.wait(Guard, [this] { return bStopping || !Queue.empty(); });
					// Checked instead of bStopping, so jobs still queued at shutdown are run
					// first.
					if (Queue.empty())
					{
						return;
					}
					Job = std::move(Queue.front());
					Queue.pop_front();
				}
				// Runs outside the lock, so other workers can take jobs meanwhile.
				Job();
			}
		}

		std::mutex Lock;
		std::condition_variable Wake;
		std::deque<std::function<void()>> Queue;
		bool bStopping = false;
		std::vector<std::thread> Threads;
	};
}

std::future<void> AnimationWorkers::Launch(std::function<void()> Job)
{
	static FWorkerPool Pool;
	return Pool.Launch(std::move(Job));
}
