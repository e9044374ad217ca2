#include "pictures/PictureFormat.h"

#include <QIODevice>
#include <algorithm>
#include <string_view>

namespace tavorine {

namespace {

struct Signature {
    std::string_view bytes;
    const char* format;
};

using namespace std::string_view_literals;

constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n"sv, "png"},
    {"\xff\xd8\xff"sv, "jpeg"},
    {"GIF87a"sv, "gif"},
    {"GIF89a"sv, "gif"},
};

// As Qt's readers name them. Each holds pixels and nothing else a reader
// would follow.
constexpr std::string_view kRasterFormats[] = {
    "avif", "bmp", "cur", "gif", "heic", "heif", "icns", "ico",  "jp2", "jpeg", "jpg",
    "jxl",  "mng", "pbm", "pgm", "png",  "ppm",  "tga",  "tiff", "tif", "wbmp", "webp", "xbm", "xpm",
};

}  // namespace

void tellCommonFormat(QImageReader& reader)
{
    QIODevice* device = reader.device();
    if (!device)
        return;
    const QByteArray start = device->peek(8);
    const std::string_view bytes(start.constData(), std::size_t(start.size()));
    for (const Signature& signature : kSignatures) {
        if (bytes.starts_with(signature.bytes)) {
            reader.setFormat(signature.format);
            // Otherwise a format without a plugin of its own, PNG's, still
            // has every plugin asked whether it reads it.
            reader.setAutoDetectImageFormat(false);
            return;
        }
    }
}

QString unreadFormat(const QByteArray& format)
{
    // No reader at all: reading says so.
    if (format.isEmpty())
        return QString();
    const std::string_view name(format.constData(), std::size_t(format.size()));
    if (std::find(std::begin(kRasterFormats), std::end(kRasterFormats), name) != std::end(kRasterFormats))
        return QString();
    const QString what = format == "svg" || format == "svgz" ? QStringLiteral("an SVG drawing")
                                                             : QStringLiteral("in the %1 format").arg(QString::fromLatin1(format).toUpper());
    return QStringLiteral("is %1: pictures and icons are read in raster formats only, such as PNG, JPEG, GIF and BMP")
        .arg(what);
}

}  // namespace tavorine
