#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavorine {

struct LoadedPicture {
    QImage image;    // null when the file could not be read
    QString reason;  // why not
};

// Reads a picture, its format decided from its content and its EXIF
// orientation applied. A picture larger than the screen in either dimension
// is decoded scaled down, aspect kept, to fit 2 pixels inside it, so that
// its top-left corner lands on screen when centred.
LoadedPicture loadPicture(const QString& path, QSize screen);

}  // namespace tavorine
