/*
 * Examines a package folder and gives back its problems as a list of findings. Checker::run lists
 * the folder and stops with a single finding when there is no name or the folder cannot be read.
 * Otherwise it goes through the pictures, the tunes, the information file and the remaining names,
 * and the findings keep that order. It compares two views of the package: how far the show counts,
 * and which numbers the listing holds. Pictures are decoded in parallel jobs that share a memory
 * budget; tunes are read one after another.
 */
#include "pack/PackageCheck.h"

#include <algorithm>
#include <functional>

#include "pack/InfoFileCheck.h"
#include "pack/MemoryBudget.h"
#include "pack/NameAdvice.h"
#include "pack/NaturalOrder.h"
#include "pack/PackageListing.h"
#include "pack/PackageLocation.h"
#include "pack/PngIntegrity.h"
#include "pack/ParallelJobs.h"
#include "pack/PictureConversion.h"
#include "package/EntryCount.h"
#include "package/MidiFileCheck.h"
#include "package/RegularFile.h"
#include "package/ShowPaths.h"
#include "pictures/DecoderMessages.h"
#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

namespace {

// 320 MiB for all the picture jobs of one check together, however many threads run them.
constexpr std::size_t kCheckMemory = 320 * 1024 * 1024;
// A tune is read whole to be checked; nothing near this size is one.
constexpr std::size_t kLargestTune = 16 * 1024 * 1024;

// Turns "shows/cats/cats.1" into "cats.1". Without a separator rfind gives npos, npos + 1 is 0,
// and the whole path comes back.
std::string fileName(const std::string& path) { return path.substr(path.rfind(kPathSeparator) + 1); }

// file is left empty when the finding concerns the package as a whole. The message is worded to
// follow the file's name.
Finding error(std::string kind, std::string file, std::string message)
{
    return {Finding::Severity::Error, std::move(kind), std::move(file), std::move(message)};
}

Finding warning(std::string kind, std::string file, std::string message)
{
    return {Finding::Severity::Warning, std::move(kind), std::move(file), std::move(message)};
}

// How a package numbers one kind of file, for the messages.
struct Numbering {
    // Also becomes part of the finding's kind, as in "picture-gap" and "too-many-pictures", and
    // checkNumbering compares it with "tune" to choose its verb.
    const char* kind;  // "picture" or "tune"
    // Gives the bare file name for a number counted from 1.
    std::function<std::string(int)> nameOf;
};

// Entries numbered beyond the count are never seen: after a gap, or past
// the most the show counts.
void checkNumbering(const Numbering& numbering, int count, const std::set<int>& numbers, std::vector<Finding>& findings)
{
    // A std::string, so that == below compares the text and not two pointers.
    const std::string kind = numbering.kind;
    std::vector<int> unseen;
    // The set is in ascending order, so front and back of unseen are its lowest and highest
    // number. With files 1, 2, 3, 5 and 6 the count is 3 and unseen holds 5 and 6: the gap is
    // reported at number 4, with "2 pictures from" number 5 "to" number 6.
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(unseen), [&](int n) { return n > count; });
    if (unseen.empty())
        return;
    const std::string range = unseen.size() == 1
                                  ? numbering.nameOf(unseen.front())
                                  : std::to_string(unseen.size()) + " " + kind + "s from " + numbering.nameOf(unseen.front())
                                        + " to " + numbering.nameOf(unseen.back());
    const std::string unseenFate = range + (unseen.size() == 1 ? " is" : " are") + " never "
                                   + (kind == "tune" ? "played" : "shown");
    // Below the limit the count ended at a missing number, so the finding names count + 1. At the
    // limit nothing need be missing, and the first entry beyond it is named.
    if (count < kMaxCount)
        findings.push_back(error(kind + "-gap", numbering.nameOf(count + 1),
                                 "missing: the show stops counting " + kind + "s here, so " + unseenFate));
    else
        findings.push_back(error("too-many-" + kind + "s", numbering.nameOf(unseen.front()),
                                 "the show counts at most " + std::to_string(kMaxCount) + " " + kind + "s, so " + unseenFate));
}

// Holds the state of one check. run moves the findings out at its end, so a Checker serves for a
// single run.
class Checker {
public:
    Checker(const std::string& folder, const PackageCheckOptions& options)
        : package_(locatePackage(folder)), options_(options)
    {
    }

    std::vector<Finding> run()
    {
        if (package_.name.empty())
            return {error("not-a-package", "", "names no folder that could hold a show")};
        const PackageListing listing = listPackage(package_.folder(), package_.name);
        if (!listing.readable)
            return {error("unreadable-folder", "", "cannot be read: " + listing.problem)};

        // The count is how far the show gets, the listing what is there; checkNumbering reports
        // the difference.
        const int pictures = countPictures(package_.showsFolder, package_.name);
        const int tunes = countTunes(package_.showsFolder, package_.name);
        const Numbering pictureNumbering{"picture", [&](int n) { return fileName(picturePath(package_.showsFolder, package_.name, n)); }};
        const Numbering tuneNumbering{"tune", [&](int n) { return fileName(tunePath(package_.showsFolder, package_.name, n)); }};

        // Both tests are needed: with cats.2 alone the count is 0 too, but checkNumbering then
        // reports the gap at cats.1, and the same file would be named twice.
        if (pictures == 0 && listing.pictures.empty()) {
            const std::optional<std::string> other = otherShowName(listing);
            findings_.push_back(error("no-pictures", pictureNumbering.nameOf(1),
                                      other ? "missing: the package has no pictures; those here are named for a show called "
                                                  + *other + ", so its folder should be named " + *other
                                            : "missing: the package has no pictures"));
        }
        checkNumbering(pictureNumbering, pictures, listing.pictures, findings_);
        checkPictures(pictures);
        if (tunes == 0 && listing.tunes.empty())
            findings_.push_back(warning("no-tunes", tuneNumbering.nameOf(1),
                                        "missing: the package has no tunes, so with music on the show reports a sound error"));
        checkNumbering(tuneNumbering, tunes, listing.tunes, findings_);
        checkTunes(tunes);

        // Passed to checkInfoFile to be filled in and then used by checkNames, so these two must
        // stay in this order; otherwise the icon would get advice as a stray file.
        std::string iconEntry;
        for (Finding& finding : checkInfoFile(package_, pictures, options_.screen, iconEntry))
            findings_.push_back(std::move(finding));
        checkNames(listing, iconEntry);
        // findings_ is a member, so without the move the whole list would be copied.
        return std::move(findings_);
    }

private:
    // Each job writes only to its own element of found, which has its full size before the jobs
    // start. So the jobs need no lock here, and the findings come out in the order of the numbers
    // whichever job ends first.
    void checkPictures(int count)
    {
        std::vector<std::vector<Finding>> found(static_cast<std::size_t>(count));
        MemoryBudget budget(kCheckMemory);
        // Jobs count from 0 and pictures from 1. The last two arguments say that the check is
        // never interrupted and that progress is not shown.
        runJobs(found.size(), options_.threads,
                [&](std::size_t i) { found[i] = checkPicture(int(i) + 1, budget); },
                [] { return false; }, [](std::size_t) {});
        for (auto& pictureFindings : found)
            std::move(pictureFindings.begin(), pictureFindings.end(), std::back_inserter(findings_));
    }

    // Gives one finding at most: the first test that fails returns, so a damaged picture is not
    // also called too large. It runs on several threads at once and therefore returns its finding
    // instead of touching findings_.
    std::vector<Finding> checkPicture(int number, MemoryBudget& budget) const
    {
        const std::string path = picturePath(package_.showsFolder, package_.name, number);
        const std::string file = fileName(path);
        std::string problem;
        // Tried first, so that a file that cannot be opened is reported with that reason and not
        // as a picture that does not decode.
        if (!RegularFile::open(path, &problem))
            return {error("picture-unreadable", file, "cannot be opened: " + problem)};
        if (const std::string damage = pngDamage(path); !damage.empty())
            return {error("picture-damaged", file, "is damaged (" + damage + "): the show shows what decodes of it, if anything")};
        const QString qtPath = QString::fromStdString(path);
        // Must exist before the decoding starts, as damage() is asked below for what was said
        // during it.
        const DecoderMessages messages;
        const PictureHeader header = readPictureHeader(qtPath);
        const std::size_t bytes = conversionBytes(header, options_.screen);
        // Taken before the pixels are loaded, by an amount worked out from the header alone.
        // Nothing may return between here and the release, or these bytes would stay lost to the
        // other jobs.
        budget.acquire(bytes);
        const LoadedPicture loaded = loadPicture(qtPath, options_.screen);
        budget.release(bytes);
        if (loaded.image.isNull())
            return {error("picture-broken", file, "does not decode (" + loaded.reason.toStdString() + "): the show skips it")};
        if (const std::string damage = messages.damage(); !damage.empty())
            return {error("picture-damaged", file, "is damaged (" + damage + "): the show shows what decodes of it")};
        // The size comes from the header, because the image was loaded for this screen and may
        // have been scaled already. One side is enough: 4000x1000 is too large for 1920x1080.
        const QSize shown = header.shown;
        if (shown.width() > options_.screen.width() || shown.height() > options_.screen.height())
            return {warning("picture-too-large", file,
                            std::to_string(shown.width()) + "x" + std::to_string(shown.height()) + " is larger than the "
                                + std::to_string(options_.screen.width()) + "x" + std::to_string(options_.screen.height())
                                + " screen: the show scales it down each time it shows it")};
        return {};
    }

    void checkTunes(int count)
    {
        for (int number = 1; number <= count; ++number) {
            const std::string path = tunePath(package_.showsFolder, package_.name, number);
            const std::string file = fileName(path);
            std::string problem;
            // Asks for one byte more than is allowed: a file of exactly 16 MiB passes, while a
            // larger one shows itself by the extra byte and need not be read to its end.
            const std::optional<std::string> bytes = readRegularFile(path, kLargestTune + 1, &problem);
            if (!bytes) {
                findings_.push_back(error("tune-unreadable", file, "cannot be opened: " + problem));
                continue;
            }
            if (bytes->size() > kLargestTune) {
                findings_.push_back(error("tune-broken", file, "too large to be a tune: the show reports a sound error when it picks it"));
                continue;
            }
            const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
            const MidiFileInfo midi = checkMidiFile({data, bytes->size()});
            // The three verdicts share one kind and differ only in the message; any other verdict
            // leaves no finding.
            if (midi.verdict == MidiFileInfo::Verdict::NotMidi)
                findings_.push_back(error("tune-broken", file, "not a MIDI file (" + midi.problem + "): the show reports a sound error when it picks it"));
            else if (midi.verdict == MidiFileInfo::Verdict::Broken)
                findings_.push_back(error("tune-broken", file, "a broken MIDI file (" + midi.problem + "): the show reports a sound error when it picks it"));
            else if (midi.verdict == MidiFileInfo::Verdict::Unplayable)
                findings_.push_back(error("tune-broken", file, "a MIDI file the show cannot play (" + midi.problem + "): the show reports a sound error when it picks it"));
        }
    }

    void checkNames(const PackageListing& listing, const std::string& iconEntry)
    {
        std::vector<std::string> others = listing.others;
        // Sorted on a copy, as the listing is const, and by value of the digits: old2 is reported
        // before old10.
        std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
        for (const std::string& entry : others) {
            if (entry != iconEntry)
                findings_.push_back(adviseOnName(entry, package_.name, listing));
        }
    }

    PackageLocation package_;
    PackageCheckOptions options_;
    // Filled only on the thread that called run.
    std::vector<Finding> findings_;
};

}  // namespace

// Makes a new Checker for each call, so nothing is carried over from one check to the next.
std::vector<Finding> checkPackage(const std::string& folder, const PackageCheckOptions& options)
{
    return Checker(folder, options).run();
}

}  // namespace tavorine
