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

PictureHeader readPictureHeader(const QString& path);

}  // namespace tavorine
