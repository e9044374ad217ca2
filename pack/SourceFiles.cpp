/*
 * Turns named files and folders into ordered lists of pictures and tunes, judging each file by its
 * first bytes and its name. One Collector serves a whole call: a folder is walked entry by entry,
 * a subfolder leads back into the same walk, and files from either route meet in one method, where
 * a shared set of seen paths drops repeats. A failure becomes an entry in the skipped list and the
 * walk goes on. The remaining functions order pictures by name, chance or date, put the counts of
 * other files into words, and compare paths.
 */
#include "pack/SourceFiles.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>

#include "pack/AsciiCase.h"
#include "pack/NaturalOrder.h"
#include "pack/SourceKind.h"
#include "package/RegularFile.h"
#include "pictures/PictureExif.h"

namespace tavorine {

namespace fs = std::filesystem;

namespace {

bool isHidden(const fs::path& path) { return path.filename().string().starts_with('.'); }

// One spelling for each place: absolute, with links and dots resolved as far as the path exists,
// so a file and a link to it compare equal. It serves comparison only; the lists keep paths as
// they were met.
fs::path comparable(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error)
        canonical = path.lexically_normal();
    // "shows/" and "shows" are the same folder.
    return canonical.has_filename() ? canonical : canonical.parent_path();
}

class Collector {
public:
    // An empty leftOut stays an empty path, which folderEntry takes to mean that no folder is to
    // be left out.
    Collector(bool recursive, const std::string& leftOut)
        : recursive_(recursive), leftOut_(leftOut.empty() ? fs::path() : comparable(leftOut))
    {
    }

    // A source named outright does not pass through folderEntry, so a hidden or linked folder, or
    // the left-out one, is still read when it is named here.
    void source(const std::string& path)
    {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            files_.skipped.push_back({path, error ? error.message() : "no such file or folder"});
            return;
        }
        if (fs::is_directory(status))
            folder(path);
        else
            file(path, status, false);
    }

    SourceFiles take()
    {
        // A directory lists its entries in no particular order, so both lists are sorted before
        // they are handed over. The result is moved out, so this is called once, at the end.
        std::sort(files_.tunes.begin(), files_.tunes.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
        orderPictures(files_.pictures, PictureOrder::Name);
        return std::move(files_);
    }

private:
    void folder(const fs::path& path)
    {
        std::error_code error;
        fs::directory_iterator entries(path, error);
        if (error) {
            files_.skipped.push_back({path.string(), error.message()});
            return;
        }
        // The error code above covers only the opening; stepping to the next entry throws. Caught
        // here, a failure halfway keeps what the folder has given so far.
        try {
            for (const fs::directory_entry& entry : entries)
                folderEntry(entry);
        } catch (const fs::filesystem_error& failure) {
            files_.skipped.push_back({path.string(), failure.code().message()});
        }
    }

    void folderEntry(const fs::directory_entry& entry)
    {
        if (isHidden(entry.path()))
            return;
        std::error_code error;
        // This status follows links, so a linked folder counts as a directory here and has to be
        // told apart further down.
        const fs::file_status status = entry.status(error);
        if (error) {
            files_.skipped.push_back({entry.path().string(), error.message()});
            return;
        }
        if (!fs::is_directory(status)) {
            file(entry.path(), status, true);
        } else if (!leftOut_.empty() && comparable(entry.path()) == leftOut_) {
            // Tested before recursive_, so this folder is passed over without a note, with or
            // without -r.
            return;
        } else if (!recursive_) {
            files_.notes.push_back("left out the folder " + entry.path().string() + " (-r takes folders within folders)");
        } else if (entry.is_symlink(error)) {
            // A link back up would never end.
            files_.notes.push_back("left out the linked folder " + entry.path().string());
        } else {
            folder(entry.path());
        }
    }

    // A file found in a folder that is neither picture nor tune is left out
    // quietly; one named on its own is said to be left out.
    void file(const fs::path& path, const fs::file_status& status, bool inFolder)
    {
        if (!fs::is_regular_file(status)) {
            files_.skipped.push_back({path.string(), "is not a regular file"});
            return;
        }
        // A file reached twice, say by name and through its folder, is taken once, under the path
        // met first. It is entered before it is read, so an unreadable file is also reported once.
        if (!seen_.insert(comparable(path)).second)
            return;
        std::string problem;
        const std::optional<std::string> start = readRegularFile(path.string(), kSniffBytes, &problem);
        if (!start) {
            files_.skipped.push_back({path.string(), problem});
            return;
        }
        SourceKind sniffed = sniffSource(*start, path.filename().string());
        if (sniffed.kind == SourceKind::Kind::Tune)
            files_.tunes.push_back(path.string());
        else if (sniffed.kind == SourceKind::Kind::Picture)
            files_.pictures.push_back({path.string(), std::move(sniffed.format)});
        else if (inFolder)
            ++files_.others[lowercase(path.extension().string())];
        else
            files_.skipped.push_back({path.string(), "neither a picture nor a MIDI tune, by its content"});
    }

    bool recursive_;
    fs::path leftOut_;
    std::set<fs::path> seen_;
    SourceFiles files_;
};

// The form EXIF uses for its dates, such as 2020:05:01 09:30:00. With fixed widths and the largest
// unit first, comparing the strings compares the times.
std::string localTime(std::time_t time)
{
    std::tm parts {};
    localtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &parts);
    return text;
}

// The EXIF date wins, and the time of the file's last change stands in for it. When neither can be
// had the date is empty, which sorts before every other.
std::string dateTaken(const std::string& path)
{
    if (std::optional<std::string> date = pictureExif(path).dateTaken)
        return *date;
    std::error_code error;
    const auto changed = fs::last_write_time(path, error);
    if (error)
        return {};
    const auto system = std::chrono::file_clock::to_sys(changed);
    return localTime(std::chrono::system_clock::to_time_t(system));
}

}  // namespace

SourceFiles collectSources(const std::vector<std::string>& sources, bool recursive, const std::string& leftOut)
{
    Collector collector(recursive, leftOut);
    for (const std::string& source : sources)
        collector.source(source);
    return collector.take();
}

void orderPictures(std::vector<PictureSource>& pictures, PictureOrder order)
{
    const auto natural = [](const PictureSource& a, const PictureSource& b) { return naturalLess(a.path, b.path); };
    if (order == PictureOrder::Name) {
        std::sort(pictures.begin(), pictures.end(), natural);
    } else if (order == PictureOrder::Shuffle) {
        std::shuffle(pictures.begin(), pictures.end(), std::mt19937(std::random_device()()));
    } else {
        // Each date is fetched once, before sorting, because fetching it inside the comparison
        // would go back to the files again and again. The pictures are moved out into the pairs
        // and back into the same slots below.
        std::vector<std::pair<std::string, PictureSource>> dated;
        for (PictureSource& picture : pictures)
            dated.emplace_back(dateTaken(picture.path), std::move(picture));
        // Pictures of the same second fall back to the natural order of their paths, which keeps a
        // burst in sequence.
        std::sort(dated.begin(), dated.end(), [&](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : natural(a.second, b.second);
        });
        for (std::size_t i = 0; i < dated.size(); ++i)
            pictures[i] = std::move(dated[i].second);
    }
}

std::string leftOutSummary(const std::map<std::string, int>& others)
{
    std::vector<std::pair<std::string, int>> bySuffix(others.begin(), others.end());
    // Largest count first; among equal counts the files without a suffix come last, and the stable
    // sort keeps the map's alphabetical order for the rest. Counts of 2 for no suffix, 5 for .db
    // and 2 for .txt give "5 .db, 2 .txt, 2 without a suffix", 9 in total.
    std::stable_sort(bySuffix.begin(), bySuffix.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : !a.first.empty() && b.first.empty();
    });
    int total = 0;
    std::string kinds;
    for (const auto& [suffix, count] : bySuffix) {
        total += count;
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(count) + " " + (suffix.empty() ? "without a suffix" : suffix);
    }
    if (total == 0)
        return {};
    return "left out " + std::to_string(total) + (total == 1 ? " file that is not a picture: " : " files that are not pictures: ")
           + kinds;
}

bool liesWithin(const std::string& path, const std::string& folder)
{
    const fs::path inner = comparable(path);
    const fs::path outer = comparable(folder);
    // Compares whole path elements, not characters: /a/show holds /a/show/x but not /a/shows. A
    // folder also lies within itself, since outer is then used up as well.
    const auto [outerEnd, innerAt] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outerEnd == outer.end();
}

}  // namespace tavorine
