#include "pictures/PictureFormat.h"

#include <QByteArray>
#include <QIODevice>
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

}  // namespace tavorine
