#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tavorine {

// Bytes that jobs running side by side may take between them. A job larger
// than the whole budget runs once it has the budget to itself.
class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t bytes) : total_(bytes) {}

    void acquire(std::size_t bytes);
    void release(std::size_t bytes);

private:
    std::size_t total_;
    std::size_t used_ = 0;
    std::mutex mutex_;
    std::condition_variable freed_;
};

}  // namespace tavorine
