/*
 * Turns folder texts into paths without checking that they exist; absoluteFolder goes through
 * expandHome first, since a leading "~" would otherwise count as a relative name.
 */
#include "options/HomeFolder.h"

#include <QDir>

#include "package/ShowPaths.h"

namespace tavorine {

namespace {

bool isSeparator(QChar character)
{
    return character == QLatin1Char(kPathSeparator) || character == QDir::separator();
}

}  // namespace

QString expandHome(const QString& folder)
{
    if (!folder.startsWith(QLatin1Char('~')) || (folder.size() > 1 && !isSeparator(folder[1])))
        return folder;
    const QString home = QDir::homePath();
    if (folder.size() == 1)
        return home;
    // Drops the "~" and its separator, so "~/x" leaves "x".
    const QString rest = folder.mid(2);
    return home.endsWith(QLatin1Char('/')) ? home + rest : home + QLatin1Char(kPathSeparator) + rest;
}

QString absoluteFolder(const QString& folder)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(expandHome(folder)));
}

}  // namespace tavorine
