/*
 * Builds the stamp from a single QFileInfo, whose cached metadata answers the file check, the size
 * and both times alike.
 */
#include "pictures/FileStamp.h"

#include <QDateTime>
#include <QFileInfo>

namespace tavorine {

std::optional<FileStamp> fileStamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    return FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch(),
                     info.metadataChangeTime().toMSecsSinceEpoch()};
}

}  // namespace tavorine
