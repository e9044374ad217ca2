#include "desktop/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorine {

namespace {

// A folder anyone could have made or can write would let another user
// plant a lock that stops every show.
bool isPrivateFolder(const QString& folder)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid() && (status.st_mode & 0777) == 0700;
}

// Without XDG_RUNTIME_DIR (a bare X session, a cron job) a private folder
// under the temporary folder stands in, as Qt's fallback does, minus its
// warning on every start. Empty when there is no private folder to use.
QString runtimeFolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString folder = QDir::tempPath() + QStringLiteral("/tavorine-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (isPrivateFolder(folder))
        return folder;
    std::fprintf(stderr,
                 "tavorine: %s is not a private folder of this user; running without the check for another copy\n",
                 qPrintable(folder));
    return QString();
}

}  // namespace

bool InstanceLock::heldElsewhere()
{
    if (lock_)
        return !lock_->isLocked();
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return false;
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
