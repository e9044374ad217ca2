#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tavorine {

// What a picture file's header says, without decoding the picture.
struct PictureHeader {
    QByteArray format;  // as Qt names it ("jpeg", "png", ...); empty when unknown
    QSize shown;        // with its EXIF orientation applied; invalid when unknown
};

// Read from exactly this path, and only when it is a regular file.
PictureHeader readPictureHeader(const QString& path);

}  // namespace tavorine
