#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavorine {

struct LoadedPicture {
    QImage image;    // null when the file could not be read
    QString reason;  // why not
};

// Reads the picture at exactly this path, which must be a regular file, its
// format decided from its content and its EXIF orientation applied. A
// picture that cannot stand on the screen with at least one pixel of black
// on each side is scaled down, aspect kept, to do so: a JPEG while it is
// decoded, others once decoded, or while decoded when too large to hold whole.
LoadedPicture loadPicture(const QString& path, QSize screen);

}  // namespace tavorine
