/*
 * Writes each fuzz input out as a small package on disk and runs the package check over it,
 * ignoring the result, so that only a crash or a sanitizer report counts.
 */
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "pack/PackageCheck.h"

namespace {

// The input, cut in three, becomes the information file, picture 1 and
// tune 1 of a package that is checked whole.
void write(const std::filesystem::path& path, const char* data, std::size_t size)
{
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz_package_check";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = [] {
        // The platform is chosen before the application is constructed, which lets the run do
        // without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)application;

    static const std::filesystem::path folder = [] {
        // The process id keeps parallel fuzzing processes out of each other's files.
        const auto path = std::filesystem::temp_directory_path() / ("tavorine-fuzz-" + std::to_string(::getpid())) / "show";
        std::filesystem::create_directories(path);
        return path;
    }();
    const char* bytes = reinterpret_cast<const char*>(data);
    // The last file takes the remainder: 10 bytes are cut into 3, 3 and 4, and with fewer than 3
    // the first two files are empty.
    const std::size_t third = size / 3;
    write(folder / "show.tvr", bytes, third);
    write(folder / "show.1", bytes + third, third);
    write(folder / "show1.mid", bytes + 2 * third, size - 2 * third);
    tavorine::checkPackage(folder.string(), {QSize(1920, 1080), 1});
    return 0;
}
