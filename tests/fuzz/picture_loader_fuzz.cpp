#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pictures/PictureLoader.h"

// A picture of a package, read as the show reads it: from a file, through
// Qt's decoders, fitted to a screen.
namespace {

QTemporaryDir* folder = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("show.1"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    const tavorine::LoadedPicture loaded = tavorine::loadPicture(path, QSize(640, 480));
    if (!loaded.image.isNull() && (loaded.image.width() > 638 || loaded.image.height() > 478))
        __builtin_trap();
    return 0;
}
