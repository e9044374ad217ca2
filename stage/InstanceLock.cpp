#include "stage/InstanceLock.h"

#include <QStandardPaths>

namespace tavorine {

bool InstanceLock::heldElsewhere()
{
    if (lock_)
        return !lock_->isLocked();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    lock_ = std::make_unique<QLockFile>(folder + QStringLiteral("/tavorine.lock"));
    // A running show can hold the lock for hours: only a dead owner makes it
    // stale, never its age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return false;
    // A folder we cannot write is no proof of another copy.
    return lock_->error() == QLockFile::LockFailedError;
}

}  // namespace tavorine
