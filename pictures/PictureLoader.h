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
// format decided from its content and its EXIF orientation applied. Only
// raster formats are read: a drawing, which may name other files, is
// refused. A picture that cannot stand on the screen with at least one
// pixel of black on each side is scaled down, aspect kept, to do so: a JPEG
// or a PNG while it is decoded, others once decoded. What the decode would
// take is worked out from the header first: a picture that would pass the
// decode budget even so is refused without being decoded. The picture comes
// in 32 bits, RGB32 or premultiplied ARGB32.
LoadedPicture loadPicture(const QString& path, QSize screen);

}  // namespace tavorine
