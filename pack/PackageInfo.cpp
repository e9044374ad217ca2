/*
 * Puts a package's information file and its counted pictures and tunes into aligned text rows.
 * locatePackage() splits the path into shows folder and name, by which the other package functions
 * find the files. A path that names no folder ends with an error and no text.
 */
#include "pack/PackageInfo.h"

#include <filesystem>
#include <system_error>

#include "pack/InfoLineNames.h"
#include "pack/PackageLocation.h"
#include "package/EntryCount.h"
#include "package/RegularFile.h"
#include "package/ShowInfo.h"
#include "package/TerminalText.h"
#include "startup/ShowSetup.h"

namespace tavorine {

namespace {

// Values start in the same column for labels of up to 19 characters; a longer label still gets one
// space, since the subtraction cannot go below 1.
std::string row(const std::string& label, const std::string& value)
{
    constexpr std::size_t kLabelWidth = 20;
    return label + ":" + std::string(kLabelWidth - std::min(kLabelWidth - 1, label.size()), ' ') + terminalText(value)
           + "\n";
}

}  // namespace

PackageInfoText describePackage(const std::string& folder)
{
    const PackageLocation package = locatePackage(folder);
    PackageInfoText described;
    std::error_code error;
    if (package.name.empty() || !std::filesystem::is_directory(package.folder(), error)) {
        described.error = folder + (std::filesystem::exists(folder, error) ? ": not a folder" : ": no such folder");
        return described;
    }
    const std::string path = ShowInfo::pathFor(package.showsFolder, package.name);
    std::string problem;
    const std::optional<std::string> bytes = readRegularFile(path, ShowInfo::kReadLimit, &problem);
    if (bytes) {
        const ShowInfo info = ShowInfo::parse(*bytes);
        for (int n = 1; n <= ShowInfo::kUsedLines; ++n) {
            std::string value = info.line(n).value_or("(no such line)");
            if (n == 9 && info.line(n))
                value += " (speed factor " + std::to_string(speedFactor(value)) + ")";
            described.text += row(kInfoLineNames[n - 1], value);
        }
    } else {
        described.error = path + ": " + problem;
    }
    // Counted apart from the information file, so these rows come even when that file could not be
    // read; text and error are then both filled.
    described.text += row("pictures (counted)", std::to_string(countPictures(package.showsFolder, package.name)));
    described.text += row("tunes (counted)", std::to_string(countTunes(package.showsFolder, package.name)));
    return described;
}

}  // namespace tavorine
