/*
 * Resolves the icon's path, tests the result against the show folder and loads that same resolved
 * path.
 */
#include "options/ShowIcon.h"

#include <QFileInfo>

#include "package/ShowPaths.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

namespace {

bool liesInside(const QString& path, const QString& folder)
{
    // The folder is resolved too; otherwise one reached through a link would not match the icon's
    // resolved path.
    QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // Without the closing separator, a file in "demo2" would count as inside "demo".
    if (!root.endsWith(QLatin1Char(kPathSeparator)))
        root += QLatin1Char(kPathSeparator);
    return path.startsWith(root);
}

}  // namespace

QImage loadShowIcon(const QString& showFolder, const QString& fileName, QSize screen)
{
    const QString resolved = QFileInfo(showFolder + QLatin1Char(kPathSeparator) + fileName).canonicalFilePath();
    if (resolved.isEmpty() || !liesInside(resolved, showFolder))
        return QImage();
    return loadPicture(resolved, screen).image;
}

}  // namespace tavorine
