#include "pictures/PictureExif.h"

#include <QImageIOHandler>
#include <QTransform>
#include <optional>
#include <unistd.h>

#include "package/RegularFile.h"
#include "pictures/HeifPicture.h"

namespace tavorine {

namespace {

// As EXIF numbers the orientations.
QImageIOHandler::Transformations transformationOf(int orientation)
{
    using T = QImageIOHandler::Transformation;
    switch (orientation) {
    case 2: return T::TransformationMirror;
    case 3: return T::TransformationRotate180;
    case 4: return T::TransformationFlip;
    case 5: return T::TransformationFlipAndRotate90;
    case 6: return T::TransformationRotate90;
    case 7: return T::TransformationMirrorAndRotate90;
    case 8: return T::TransformationRotate270;
    default: return T::TransformationNone;
    }
}

// The order Qt's readers apply a transformation in: mirror and flip, then
// a quarter turn clockwise.
QImage transformed(QImage image, QImageIOHandler::Transformations transformation)
{
    using T = QImageIOHandler::Transformation;
    image = std::move(image).mirrored(transformation.testFlag(T::TransformationMirror),
                                      transformation.testFlag(T::TransformationFlip));
    if (transformation.testFlag(T::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

}  // namespace

ExifFacts pictureExif(const std::string& path)
{
    std::optional<RegularFile> file = RegularFile::open(path);
    if (!file)
        return {};
    const int descriptor = file->descriptor();
    const ReadAt read = [descriptor](std::uint64_t offset, std::size_t length) {
        std::string bytes(length, '\0');
        std::size_t got = 0;
        while (got < length) {
            const ssize_t n = ::pread(descriptor, bytes.data() + got, length - got, off_t(offset + got));
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        bytes.resize(got);
        return bytes;
    };
    if (heif::isHeifPicture(read(0, 12))) {
        std::string problem;
        const std::optional<heif::HeifFile> heif = heif::HeifFile::read(*file, &problem);
        return heif ? readExifFacts(heif->exif()) : ExifFacts();
    }
    return readExifFacts(findExifBlock(read));
}

bool exifOrientationLeftOut(const QByteArray& format) { return format == "png" || format == "webp"; }

bool turnsSideways(const QByteArray& format, const std::string& path)
{
    if (!exifOrientationLeftOut(format))
        return false;
    const std::optional<int> orientation = pictureExif(path).orientation;
    return orientation && transformationOf(*orientation).testFlag(QImageIOHandler::TransformationRotate90);
}

QImage turnedByExif(QImage image, const QByteArray& format, const std::string& path)
{
    if (image.isNull() || !exifOrientationLeftOut(format))
        return image;
    const std::optional<int> orientation = pictureExif(path).orientation;
    return orientation ? transformed(std::move(image), transformationOf(*orientation)) : image;
}

}  // namespace tavorine
