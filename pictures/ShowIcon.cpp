/*
 * Resolves the icon's name against the show folder and hands the picture loader the resolved path
 * only when it still lies inside that folder.
 */
#include "pictures/ShowIcon.h"

#include <QFileInfo>

#include "package/ShowPaths.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

namespace {

bool liesInside(const QString& path, const QString& folder)
{
    QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // With the separator added, /shows/sea2/a.png does not pass for a file inside /shows/sea. A
    // root folder already ends in one.
    if (!root.endsWith(QLatin1Char(kPathSeparator)))
        root += QLatin1Char(kPathSeparator);
    return path.startsWith(root);
}

}  // namespace

ShowIconFile findShowIcon(const QString& showFolder, const QString& fileName)
{
    // The canonical path has links and ".." worked out, which the prefix comparison in liesInside
    // relies on; it is empty when nothing exists there.
    const QString resolved = QFileInfo(showFolder + QLatin1Char(kPathSeparator) + fileName).canonicalFilePath();
    if (resolved.isEmpty())
        return {QString(), ShowIconFile::Problem::Missing};
    // An empty line resolves to the folder itself, which names no icon.
    if (resolved == QFileInfo(showFolder).canonicalFilePath())
        return {QString(), ShowIconFile::Problem::Missing};
    if (!liesInside(resolved, showFolder))
        return {QString(), ShowIconFile::Problem::Outside};
    return {resolved, ShowIconFile::Problem::None};
}

QImage loadShowIcon(const QString& showFolder, const QString& fileName, QSize screen)
{
    const ShowIconFile icon = findShowIcon(showFolder, fileName);
    if (icon.problem != ShowIconFile::Problem::None)
        return QImage();
    return loadPicture(icon.path, screen).image;
}

}  // namespace tavorine
