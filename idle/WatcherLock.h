#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace tavorine {

// One watcher per session: a lock in the user's runtime folder, named after
// the session's display, held for the watcher's life.
class WatcherLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    // display is the Wayland or X display the watcher watches.
    Result take(const QString& display);
    // Where the lock is, or would have been.
    const QString& path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace tavorine
