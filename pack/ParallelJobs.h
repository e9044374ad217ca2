#pragma once

#include <cstddef>
#include <functional>

namespace tavorine {

// Runs job(0) to job(count - 1) on up to threads threads, each index once.
// The calling thread waits meanwhile and calls tick(jobs done) about five
// times a second. Once stop() is true no further job starts; those under
// way run to their end. Gives back how many jobs ran.
std::size_t runJobs(std::size_t count, int threads, const std::function<void(std::size_t)>& job,
                    const std::function<bool()>& stop, const std::function<void(std::size_t)>& tick);

}  // namespace tavorine
