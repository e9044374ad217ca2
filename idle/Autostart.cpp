/*
 * Writes or deletes one desktop entry in the user's autostart folder. Both functions work on the
 * path from entryPath(), report success on standard output and failure on standard error, and
 * return 0 or 1 for use as an exit status.
 */
#include "idle/Autostart.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

#include "idle/core/AutostartEntry.h"

namespace tavorine {

namespace {

QString entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
           + QLatin1String(kAutostartFileName);
}

}  // namespace

int enableAutostart(const QString& program)
{
    const QString path = entryPath();
    const QByteArray text = QByteArray::fromStdString(autostartEntryText(program.toStdString()));
    QSaveFile file(path);
    // The folder must exist first, because QSaveFile puts its temporary file beside the target.
    // Nothing replaces an existing entry until commit(), so a failed or short write leaves the old
    // one as it was.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size()
        || !file.commit()) {
        std::fprintf(stderr, "tavorine-idle: cannot write %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("tavorine-idle starts with your next desktop session (%s)\n", qPrintable(path));
    return 0;
}

int disableAutostart()
{
    const QString path = entryPath();
    QFile file(path);
    // exists() follows links and so is false for a dangling one; the second test lets such a link
    // be removed too. With nothing there, the wanted state already holds and the result is
    // success.
    if (!file.exists() && !QFileInfo(path).isSymLink()) {
        std::printf("tavorine-idle was not started with your desktop sessions (no %s)\n", qPrintable(path));
        return 0;
    }
    if (!file.remove()) {
        std::fprintf(stderr, "tavorine-idle: cannot remove %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return 1;
    }
    std::printf("tavorine-idle no longer starts with your desktop sessions (removed %s)\n", qPrintable(path));
    return 0;
}

}  // namespace tavorine
