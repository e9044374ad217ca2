#include "pictures/PictureLoader.h"

#include <QFile>
#include <QImageReader>
#include <optional>

#include "package/RegularFile.h"
#include "pictures/HeifPicture.h"
#include "pictures/PictureExif.h"
#include "pictures/PictureFormat.h"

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

// Qt's JPEG reader scales as it decodes, far cheaper than decoding whole;
// its other readers decode whole and scale row by row, which costs more than
// scaling the whole picture once. Those are decoded whole when the decoded
// picture stays within this, and scaled as they are read beyond it.
constexpr qint64 kWholeDecodeBytes = 64 << 20;

bool scalesWhileReading(const QImageReader& reader, QSize stored)
{
    return reader.format() == "jpeg" || qint64(stored.width()) * stored.height() * 4 > kWholeDecodeBytes;
}

LoadedPicture failure(const QString& reason)
{
    return {QImage(), reason};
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
    reader.setAutoTransform(true);

    const QSize room = screen - QSize(2, 2);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const bool swapped = swapsSides(reader.transformation());
        const QSize shown = swapped ? stored.transposed() : stored;
        if (!fits(shown, room) && scalesWhileReading(reader, stored)) {
            const QSize size = fitted(shown, room);
            reader.setScaledSize(swapped ? size.transposed() : size);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return failure(reader.errorString());
    image = turnedByExif(std::move(image), reader.format(), QFile::encodeName(path).toStdString());
    // What a header promises is not always what decodes: a GIF's canvas can
    // be larger than its first frame.
    if (!fits(image.size(), room))
        image = image.scaled(fitted(image.size(), room), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
    return {image, QString()};
}

}  // namespace tavorine
