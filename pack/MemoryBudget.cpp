/*
 * Counts the bytes in use under a mutex; acquire blocks until its share fits.
 */
#include "pack/MemoryBudget.h"

namespace tavorine {

void MemoryBudget::acquire(std::size_t bytes)
{
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return used_ == 0 || used_ + bytes <= total_; });
    used_ += bytes;
}

void MemoryBudget::release(std::size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        used_ -= bytes;
    }
    // Wakes all waiters, since a smaller job may fit where another does not.
    freed_.notify_all();
}

}  // namespace tavorine
