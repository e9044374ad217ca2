#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>

#include "pictures/JpegCoefficients.h"
#include "pictures/PictureFormat.h"
#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"
#include "pictures/PngRows.h"

// What is read of a picture before it is decoded: its format, found from
// its content and refused unless it is a raster one, and the size of its
// decode from its header. A drawing is refused before its reader opens what
// it names: the seeds name "@FIFO@", which stands for the path of a FIFO
// beside the picture, whose opening would hang the run.
namespace {

QTemporaryDir* folder = nullptr;
QByteArray fifo;

QByteArray formatQtFinds(QByteArray& bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    fifo = QFile::encodeName(folder->filePath(QStringLiteral("fifo")));
    if (::mkfifo(fifo.constData(), 0600) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bytes.replace("@FIFO@", fifo);
    const QString path = folder->filePath(QStringLiteral("show.1"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    file.close();

    const tavorine::PictureHeader header = tavorine::readPictureHeader(path);
    if (!tavorine::unreadFormat(formatQtFinds(bytes)).isEmpty()) {
        if (header.shown.isValid() || !tavorine::loadPicture(path, QSize(640, 480)).image.isNull())
            __builtin_trap();
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const tavorine::JpegCoefficients coefficients = tavorine::readJpegCoefficients(buffer);
    if (buffer.pos() != 0 || !std::isfinite(coefficients.bytes) || coefficients.bytes < 0)
        __builtin_trap();
    if (const auto png = tavorine::peekPngHeader(buffer); png && (png->size.isEmpty() || buffer.pos() != 0))
        __builtin_trap();
    return 0;
}
