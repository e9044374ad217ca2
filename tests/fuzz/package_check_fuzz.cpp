/*
 * Writes the three pieces of each input as the files of a small show package and runs the package
 * check on it. The Qt application and the temporary folder are made once at start-up, and each run
 * overwrites the same files. Findings are expected; one with an empty kind or message traps.
 */
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pack/PackageCheck.h"

// tavorine-pack check over a package whose information file, first picture
// and first tune are the input, cut in three.
namespace {

QTemporaryDir* folder = nullptr;

// Truncating matters: the tail of a longer earlier input would otherwise stay behind the new
// bytes.
void write(const QString& name, const char* bytes, std::size_t size)
{
    QFile file(folder->filePath(QStringLiteral("show/") + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes, static_cast<qint64>(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Has to be set before the application is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    // write() creates files but no folders, so this one must exist before the first run.
    QDir(folder->path()).mkdir(QStringLiteral("show"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    // The tune takes the remainder: 11 bytes are cut into 3, 3 and 5. Below three bytes the first
    // two files are empty.
    const std::size_t third = size / 3;
    write(QStringLiteral("show.tvr"), bytes, third);
    write(QStringLiteral("show.1"), bytes + third, third);
    write(QStringLiteral("show1.mid"), bytes + 2 * third, size - 2 * third);
    for (const tavorine::Finding& finding : tavorine::checkPackage(folder->filePath(QStringLiteral("show")).toStdString(),
                                                                   {QSize(640, 480), 1})) {
        if (finding.kind.empty() || finding.message.empty())
            __builtin_trap();
    }
    return 0;
}
