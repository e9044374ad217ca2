#include "pictures/PictureLoader.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <optional>

#include "package/RegularFile.h"
#include "pictures/DecodeBudget.h"
#include "pictures/HeifPicture.h"
#include "pictures/JpegCoefficients.h"
#include "pictures/PictureExif.h"
#include "pictures/PictureFormat.h"
#include "pictures/PngRows.h"

namespace tavorine {

namespace {

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

bool fits(QSize picture, QSize room)
{
    return picture.width() <= room.width() && picture.height() <= room.height();
}

QSize fitted(QSize picture, QSize room)
{
    return picture.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

LoadedPicture failure(const QString& reason)
{
    return {QImage(), reason};
}

LoadedPicture read(QImageReader& reader)
{
    QImage image = reader.read();
    if (image.isNull())
        return failure(reader.errorString());
    return {image, QString()};
}

// Qt's JPEG reader has libjpeg decode straight to n/8 of the stored size,
// the smallest n that does not fall below the size asked for, and scales
// the rest of the way.
QSize jpegDecodedSize(QSize stored, QSize asked)
{
    const double factor = std::min(double(stored.width()) / asked.width(), double(stored.height()) / asked.height());
    const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
    const auto part = [eighths](int side) { return int((qint64(side) * eighths + 7) / 8); };
    return QSize(part(stored.width()), part(stored.height()));
}

// Scaled as it is decoded, far cheaper than decoding it whole; but one in
// several scans has libjpeg hold all its coefficients whatever the size.
LoadedPicture decodeJpeg(QFile& file, QImageReader& reader, QSize room)
{
    const JpegCoefficients coefficients = readJpegCoefficients(file);
    if (!coefficients.problem.isEmpty())
        return failure(coefficients.problem);
    const QSize stored = reader.size();
    const bool swapped = swapsSides(reader.transformation());
    const QSize shown = swapped ? stored.transposed() : stored;
    double bytes = coefficients.bytes;
    if (fits(shown, room)) {
        bytes += pixelBytes(stored, 4);
    } else {
        const QSize size = fitted(shown, room);
        const QSize asked = swapped ? size.transposed() : size;
        bytes += pixelBytes(jpegDecodedSize(stored, asked), 4) + pixelBytes(asked, 4);
        reader.setScaledSize(asked);
    }
    if (!withinDecodeBudget(bytes))
        return failure(overDecodeBudget(shown, bytes));
    return read(reader);
}

// Qt's PNG reader holds the whole picture, in as many as eight bytes a
// pixel, before it can be scaled: one that must be scaled, or is too large
// to hold, is read a row at a time instead.
LoadedPicture decodePng(QFile& file, QImageReader& reader, QSize room)
{
    const std::optional<PngHeader> header = peekPngHeader(file);
    if (!header)
        return read(reader);
    const QSize stored = header->size;
    if (fits(stored, room) && withinDecodeBudget(pixelBytes(stored, header->bitDepth == 16 ? 8 : 4)))
        return read(reader);
    return readPngScaled(file, fits(stored, room) ? stored : fitted(stored, room));
}

// The other readers decode whole, and scale, if asked to, once decoded.
LoadedPicture decodeWhole(QImageReader& reader)
{
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const double bytes = pixelBytes(stored, 4);
        if (!withinDecodeBudget(bytes))
            return failure(overDecodeBudget(stored, bytes));
    }
    return read(reader);
}

// In 32 bits before it is scaled: scaled, a picture of one bit a pixel
// stays one and is dithered to black and white.
QImage shownIn32Bits(QImage image, QSize room)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    // What a header promises is not always what decodes: a GIF's canvas can
    // be larger than its first frame.
    if (!fits(image.size(), room))
        image = image.scaled(fitted(image.size(), room), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace

LoadedPicture loadPicture(const QString& path, QSize screen)
{
    std::string problem;
    std::optional<RegularFile> opened = RegularFile::open(QFile::encodeName(path).toStdString(), &problem);
    if (!opened)
        return failure(QString::fromStdString(problem));
    if (std::optional<LoadedPicture> heif = loadHeifPicture(*opened, screen))
        return *heif;
    // Handed an open file rather than a name, the reader cannot go looking
    // for the name with a suffix added.
    QFile file;
    if (!file.open(opened->release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return failure(file.errorString());
    QImageReader reader(&file);
    tellCommonFormat(reader);
    const QByteArray format = reader.format();
    if (const QString unread = unreadFormat(format); !unread.isEmpty())
        return failure(unread);
    reader.setAutoTransform(true);
    // Qt's own limit on what any reader allocates, lower than ours, would
    // refuse what the decode budget allows.
    static const bool limited = (QImageReader::setAllocationLimit(int(kDecodeBudgetBytes >> 20)), true);
    Q_UNUSED(limited);

    const QSize room = screen - QSize(2, 2);
    // Turned a quarter once read, it is read to fit the room turned likewise.
    const QImageIOHandler::Transformations turn = exifTurn(format, QFile::encodeName(path).toStdString());
    LoadedPicture loaded = format == "jpeg" ? decodeJpeg(file, reader, room)
                           : format == "png" ? decodePng(file, reader, swapsSides(turn) ? room.transposed() : room)
                                             : decodeWhole(reader);
    if (!loaded.image.isNull())
        loaded.image = shownIn32Bits(turned(std::move(loaded.image), turn), room);
    return loaded;
}

}  // namespace tavorine
