#include "desktop/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

namespace tavorine {

namespace {

// Without XDG_RUNTIME_DIR (a bare X session, a cron job) a private folder
// under the temporary folder stands in, as Qt's fallback does, minus its
// warning on every start.
QString runtimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir::tempPath() + QStringLiteral("/tavorine-%1").arg(::getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

}  // namespace

bool InstanceLock::heldElsewhere()
{
    if (lock_)
        return !lock_->isLocked();
    const QString folder = runtimeFolder();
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
