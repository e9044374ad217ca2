/*
 * Worker threads draw indices from a shared atomic counter until it reaches count or stop() is
 * true, while the calling thread ticks until the last worker has signed off.
 */
#include "pack/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tavorine {

std::size_t runJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                    const std::function<bool()>& stop, const std::function<void(std::size_t)>& tick)
{
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;

    const auto work = [&] {
        while (!stop()) {
            const std::size_t index = next++;
            if (index >= count)
                break;
            job(index);
            ++done;
        }
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    const std::size_t workers = std::min(static_cast<std::size_t>(std::max(threads, 1)), count);
    // Set before the first thread starts, as the workers only count it down.
    running = int(workers);
    std::vector<std::thread> pool;
    for (std::size_t i = 0; i < workers; ++i)
        pool.emplace_back(work);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            // tick() runs without the lock, so that a slow one holds up no worker that is signing
            // off.
            lock.unlock();
            tick(done);
            lock.lock();
            finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return running == 0; });
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    // One more, so that the last tick has the final count.
    tick(done);
    return done;
}

}  // namespace tavorine
