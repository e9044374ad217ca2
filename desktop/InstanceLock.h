#pragma once

#include <QLockFile>
#include <memory>

namespace tavorine {

// Held while a show runs, in the user's runtime folder; only shows take it.
class InstanceLock {
public:
    // True when another live copy of the program holds the lock.
    bool heldElsewhere();

private:
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace tavorine
