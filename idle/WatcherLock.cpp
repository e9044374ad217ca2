#include "idle/WatcherLock.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorine {

namespace {

// The runtime folder, or a private one of this user's under the temporary
// folder where the session has none; empty when neither is to be had.
QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/tavorine-%1").arg(::getuid());
    const QByteArray name = QFile::encodeName(folder);
    ::mkdir(name.constData(), 0700);
    struct stat status {};
    const bool mine = ::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode)
                      && status.st_uid == ::getuid() && (status.st_mode & 0777) == 0700;
    return mine ? folder : QString();
}

}  // namespace

WatcherLock::Result WatcherLock::take(const QString& display)
{
    const QString folder = runtimeFolder();
    QString name = display;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    path_ = (folder.isEmpty() ? QDir::tempPath() : folder) + QStringLiteral("/tavorine-idle-%1.lock").arg(name);
    if (folder.isEmpty())
        return Result::Unavailable;
    lock_ = std::make_unique<QLockFile>(path_);
    // Only a dead owner makes the lock stale, however long it was held.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Result::Taken;
    return lock_->error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

}  // namespace tavorine
