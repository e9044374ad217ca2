/*
 * Builds a show package out of pictures, tunes and an icon. The information fields, the target,
 * the sources and the pictures' headers are checked first, and a dry run ends there. The files
 * then go into a staging folder, the pictures converted by several threads under a shared memory
 * budget, the information file last because it holds the picture count. One commit puts the folder
 * in place. A source that cannot be used is reported and counted, while an error that ends the run
 * is thrown as a Failure.
 */
#include "pack/PackageMaker.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "pack/MemoryBudget.h"
#include "pack/NaturalOrder.h"
#include "pack/PackageListing.h"
#include "pack/PngIntegrity.h"
#include "pack/ParallelJobs.h"
#include "pack/PictureConversion.h"
#include "pack/SourceFiles.h"
#include "pack/StagingFolder.h"
#include "package/EntryCount.h"
#include "package/MidiFileCheck.h"
#include "package/RegularFile.h"
#include "package/ShowInfo.h"
#include "package/ShowInfoWriter.h"
#include "package/ShowPaths.h"
#include "pictures/DecoderMessages.h"
#include "pictures/PictureFormat.h"
#include "pictures/PictureHeader.h"
#include "pictures/PictureLoader.h"

namespace tavorine {

namespace fs = std::filesystem;

namespace {

// Far beyond any tune or icon; a larger file is something else misnamed.
constexpr std::size_t kLargestCopy = 16 * 1024 * 1024;

QString qt(const std::string& path) { return QString::fromStdString(path); }

// "icon" and the source's suffix, where that cannot be mistaken for one of
// the show's own files (<name>.<number>, <name>.tvr, <name><number>.mid).
std::string iconFileName(const std::string& source)
{
    const std::string suffix = fs::path(source).extension().string();
    // extension() keeps the dot, so suffix[1] is the first character after it. It must be a
    // letter: for a show named "icon" a source "face.7" would otherwise give "icon.7", the name of
    // picture 7.
    const bool plain = suffix.size() > 1 && std::isalpha(static_cast<unsigned char>(suffix[1]))
                       && std::all_of(suffix.begin() + 1, suffix.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    return plain && suffix != ".tvr" && suffix != ".mid" ? "icon" + suffix : "icon";
}

// Thrown by whichever step ends the run. On its way to run() it unwinds make(), and with it the
// StagingFolder that make() owns.
struct Failure {
    std::string error;
};

// One run, used once. Jobs on other threads read headers_ and staging_ and share budget_, but
// made_ is changed and report() called on the calling thread alone, so neither has a lock here.
// interrupted() is asked from the worker threads too and has to bear that.
class Maker {
public:
    Maker(const MakeRequest& request, const MakeSurroundings& surroundings)
        : request_(request), surroundings_(surroundings),
          target_((fs::path(request.outputFolder) / request.name).lexically_normal().string()),
          budget_(surroundings.memoryBudget)
    {
        made_.package = target_;
    }

    MadePackage run()
    {
        try {
            make();
        } catch (const Failure& failure) {
            // The question is put again here, so a write error that comes after an interruption
            // also counts as interrupted. made_ keeps the counts reached so far.
            made_.outcome = interrupted() ? MadePackage::Outcome::Interrupted : MadePackage::Outcome::Failed;
            made_.error = failure.error;
        }
        return made_;
    }

private:
    void make()
    {
        // First, so that a field that cannot be encoded ends the run before any folder is touched.
        checkInfoFields();
        if (!request_.dryRun) {
            for (const std::string& note : cleanUpLeftovers(target_))
                surroundings_.report(note);
        }
        checkTarget();
        SourceFiles sources = collectSources(request_.sources, request_.recursive, target_);
        for (const std::string& note : sources.notes)
            surroundings_.report(note);
        if (const std::string summary = leftOutSummary(sources.others); !summary.empty())
            surroundings_.report(summary);
        for (const SkippedSource& skipped : sources.skipped)
            skip(skipped.path, skipped.reason);
        // Asked again after the headers and once more before the commit, so that --strict gives up
        // as soon as a stage has left something out.
        failIfStrictAndSkipped();
        if (sources.pictures.empty())
            throw Failure{"no pictures among the sources"};
        if (sources.tunes.size() > std::size_t(kMaxCount))
            throw Failure{std::to_string(sources.tunes.size()) + " tunes: a show holds at most " + std::to_string(kMaxCount)
                          + "; choose fewer"};
        // Sorting has to come before choosePlaces(): places and headers_ refer to pictures by
        // index, and a later reordering would pair them with the wrong files.
        orderPictures(sources.pictures, request_.order);
        const std::vector<Place> places = choosePlaces(sources.pictures);
        failIfStrictAndSkipped();
        if (request_.dryRun) {
            plan(sources, places);
            return;
        }

        std::string problem;
        std::optional<StagingFolder> staging = StagingFolder::create(target_, &problem);
        if (!staging)
            throw Failure{problem};
        // Points to this function's own staging object, so fileName(), partName() and write() work
        // only from here until make() returns.
        staging_ = &*staging;
        ShowInfoFields info = request_.info;
        info.icon = copyIcon();
        info.pictureCount = writePictures(sources.pictures, places);
        made_.tunes = writeTunes(sources.tunes);
        // Encoded anew, now with the icon's name and the number of pictures that really decoded;
        // both are known only after the steps above.
        write(request_.name + ".tvr", *encodeShowInfo(info));
        failIfStrictAndSkipped();
        stopIfInterrupted();
        if (!staging->commit(request_.force, &problem))
            throw Failure{problem};
        made_.outcome = MadePackage::Outcome::Made;
    }

    // The candidates that may become one picture of the package, in order:
    // the first that decodes does. One each, unless --max-pictures spreads
    // fewer pictures evenly over more candidates.
    struct Place {
        std::vector<std::size_t> candidates;
    };

    // Reads every candidate's header: those that have none readable are
    // named and left out, and only pictures count towards the limit.
    std::vector<Place> choosePlaces(const std::vector<PictureSource>& pictures)
    {
        // Both vectors get their full size before the threads start. Each job then writes only to
        // its own index, which needs no lock.
        headers_.assign(pictures.size(), PictureHeader());
        std::vector<std::string> damage(pictures.size());
        runJobs(pictures.size(), surroundings_.threads,
                [&](std::size_t i) {
                    damage[i] = pngDamage(pictures[i].path);
                    if (!damage[i].empty())
                        return;
                    // A header that does not read is said so below, with the file's name.
                    const DecoderMessages quiet;
                    headers_[i] = readPictureHeader(qt(pictures[i].path));
                },
                [&] { return interrupted(); }, [](std::size_t) {});
        // After an interruption some headers may never have been read, and the loop below would
        // report those files as unreadable.
        stopIfInterrupted();
        std::vector<std::size_t> readable;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (!damage[i].empty())
                skip(pictures[i].path, "damaged: " + damage[i]);
            else if (headers_[i].shown.isValid())
                readable.push_back(i);
            else
                skip(pictures[i].path, headerlessReason(pictures[i], headers_[i]));
        }
        if (readable.empty())
            throw Failure{"none of the pictures could be read"};
        // Zero means that no limit was asked for. Too many pictures are then an error, so that
        // none is dropped without the author's say.
        if (request_.maxPictures == 0 && readable.size() > std::size_t(kMaxCount))
            throw Failure{std::to_string(readable.size()) + " pictures: a show holds at most " + std::to_string(kMaxCount)
                          + "; --max-pictures " + std::to_string(kMaxCount) + " takes that many spread over them all"};
        const std::size_t wanted = request_.maxPictures == 0 ? readable.size()
                                                             : std::min(readable.size(), std::size_t(request_.maxPictures));
        std::vector<Place> places(wanted);
        for (std::size_t k = 0; k < wanted; ++k) {
            // Cuts the readable candidates into neighbouring runs of nearly equal length. With 10
            // readable and 4 wanted the bounds are 0, 2, 5, 7 and 10, so the places get 2, 3, 2
            // and 3 candidates. As wanted is never above readable.size(), no run is empty, which
            // plan() relies on when it takes the front one.
            for (std::size_t j = k * readable.size() / wanted; j < (k + 1) * readable.size() / wanted; ++j)
                places[k].candidates.push_back(readable[j]);
        }
        return places;
    }

    // Gives the first reason that fits: an empty file, a format unreadFormat() names, first bytes
    // of no known format, and last a known format whose header does not read. If the size cannot
    // be asked, the first test is passed over.
    std::string headerlessReason(const PictureSource& picture, const PictureHeader& header) const
    {
        std::error_code error;
        const auto size = fs::file_size(picture.path, error);
        if (!error && size == 0)
            return "not a picture: the file is empty";
        // Known to Qt, such as a drawing, but not read.
        if (const QString unread = unreadFormat(header.format); !unread.isEmpty())
            return "not a picture this program reads (" + unread.toStdString() + ")";
        if (picture.format.empty())
            return "not a picture this program reads (its first bytes are of no picture format known here)";
        return unreadableReason(QByteArray::fromStdString(picture.format),
                                QStringLiteral("a %1 picture whose header does not read").arg(QString::fromStdString(picture.format).toUpper()));
    }

    // Only headers have been read by now, so each place names its first candidate, although a real
    // run may fall back to a later one. For the same reason the counts are upper bounds.
    void plan(const SourceFiles& sources, const std::vector<Place>& places)
    {
        for (const Place& place : places)
            made_.pictureSources.push_back(sources.pictures[place.candidates.front()].path);
        made_.tuneSources = sources.tunes;
        made_.pictures = int(places.size());
        made_.tunes = int(sources.tunes.size());
        made_.outcome = MadePackage::Outcome::Planned;
    }

    void failIfStrictAndSkipped() const
    {
        if (request_.strict && made_.skipped > 0)
            throw Failure{std::to_string(made_.skipped) + " of the sources could not be read (--strict)"};
    }

    void checkInfoFields()
    {
        std::string problem;
        if (!encodeShowInfo(request_.info, &problem))
            throw Failure{problem};
    }

    void checkTarget()
    {
        std::error_code error;
        // symlink_status() does not follow links, so a link that leads nowhere also counts as
        // something in the way.
        if (!fs::exists(fs::symlink_status(target_, error)))
            return;
        if (!request_.force)
            throw Failure{target_ + " exists already; --force replaces it"};
        const fs::path above = fs::path(target_).parent_path();
        const std::string parent = above.empty() ? "." : above.string();
        // A link to a folder is no package here. A real folder is one if it holds the information
        // file or picture 1, so a package that lacks one of the two can still be replaced.
        const bool isPackage = fs::is_directory(fs::symlink_status(target_, error))
                               && (fs::exists(ShowInfo::pathFor(parent, request_.name), error)
                                   || fs::exists(picturePath(parent, request_.name, 1), error));
        if (!isPackage)
            throw Failure{target_ + " is not a show package; --force replaces only a show package"};
        for (const std::string& source : request_.sources) {
            if (liesWithin(source, target_))
                throw Failure{source + " lies in " + target_ + ", which --force would replace"};
        }
        if (const std::vector<std::string> foreign = foreignEntries(parent); !foreign.empty()) {
            std::string list;
            for (const std::string& entry : foreign)
                list += (list.empty() ? "" : ", ") + entry;
            throw Failure{target_ + " holds what is not the package's: " + list
                          + "; --force replaces only a package's pictures, tunes, information file and icon, so move "
                          + (foreign.size() == 1 ? "it" : "them") + " out first"};
        }
    }

    // The entries of the package there that a make does not write: not its
    // pictures, tunes, information file or icon. Folders end in "/".
    std::vector<std::string> foreignEntries(const std::string& parent) const
    {
        const PackageListing listing = listPackage(target_, request_.name);
        std::string icon;
        if (const std::optional<ShowInfo> info = ShowInfo::read(ShowInfo::pathFor(parent, request_.name)))
            icon = info->line(8).value_or("");
        std::vector<std::string> foreign;
        for (const std::string& entry : listing.others) {
            std::error_code error;
            const bool folder = fs::is_directory(fs::symlink_status(target_ + kPathSeparator + entry, error));
            if (entry != icon || folder)
                foreign.push_back(entry + (folder ? "/" : ""));
        }
        std::sort(foreign.begin(), foreign.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
        return foreign;
    }

    // Gives back the name for the information file, empty if there is no usable icon. A bad icon
    // is a skip, not a Failure, though --strict fails on it later.
    std::string copyIcon()
    {
        if (request_.iconSource.empty())
            return {};
        const std::string& source = request_.iconSource;
        std::string problem;
        // One byte more than allowed, so that a file over the limit can be told from one of just
        // that size.
        const std::optional<std::string> bytes = readRegularFile(source, kLargestCopy + 1, &problem);
        if (!bytes) {
            skip(source, problem);
            return {};
        }
        // Decoded only to see that it is a picture; what goes into the package is the source's own
        // bytes.
        LoadedPicture loaded;
        {
            const DecoderMessages quiet;  // the line below names the file
            loaded = loadPicture(qt(source), request_.screen);
        }
        if (loaded.image.isNull() || bytes->size() > kLargestCopy) {
            skip(source, loaded.image.isNull() ? "not a picture this program reads (" + loaded.reason.toStdString() + ")"
                                               : "too large for an icon");
            return {};
        }
        const std::string name = iconFileName(source);
        write(name, *bytes);
        return name;
    }

    // Converts the first candidate of each place that decodes; those that do
    // not are named and left out.
    int writePictures(const std::vector<PictureSource>& pictures, const std::vector<Place>& places)
    {
        struct Attempt {
            std::size_t candidate = 0;
            ConvertedPicture result;
        };
        std::vector<std::vector<Attempt>> attempts(places.size());
        std::atomic<bool> writeFailed{false};
        const auto job = [&](std::size_t k) {
            for (const std::size_t i : places[k].candidates) {
                if (writeFailed || interrupted())
                    return;
                Attempt& attempt = attempts[k].emplace_back();
                attempt.candidate = i;
                attempt.result = convert(pictures[i].path, headers_[i], k);
                if (attempt.result.outcome != ConvertedPicture::Outcome::Unreadable)
                    break;
            }
            // A write that failed will end the run, so the flag keeps other jobs from starting and
            // from trying further candidates.
            if (!attempts[k].empty() && attempts[k].back().result.outcome == ConvertedPicture::Outcome::WriteFailed)
                writeFailed = true;
        };
        const std::size_t total = places.size();
        runJobs(total, surroundings_.threads, job, [&] { return writeFailed || interrupted(); },
                [&](std::size_t done) { surroundings_.progress(done, total); });
        stopIfInterrupted();

        int written = 0;
        // Runs on the calling thread in place order, so reports and numbers do not depend on which
        // job ended first. Only written pictures get a number: if nothing in place 1 decodes,
        // part-0 and part-2 become holiday.1 and holiday.2, without a gap.
        for (std::size_t k = 0; k < total; ++k) {
            for (const Attempt& attempt : attempts[k]) {
                const std::string& source = pictures[attempt.candidate].path;
                if (attempt.result.outcome == ConvertedPicture::Outcome::WriteFailed)
                    throw Failure{"cannot write a picture into " + target_ + " (from " + source + "): " + attempt.result.problem};
                if (attempt.result.outcome == ConvertedPicture::Outcome::Unreadable) {
                    skip(source, attempt.result.problem);
                    continue;
                }
                std::error_code error;
                const std::string name = request_.name + "." + std::to_string(++written);
                fs::rename(partName(k), fileName(name), error);
                if (error)
                    throw Failure{"cannot name a picture " + name + " in " + target_ + ": " + error.message()};
            }
        }
        if (written == 0)
            throw Failure{"none of the pictures could be read"};
        made_.pictures = written;
        return written;
    }

    ConvertedPicture convert(const std::string& path, const PictureHeader& header, std::size_t place)
    {
        std::string problem;
        if (!RegularFile::open(path, &problem))
            return ConvertedPicture::failure(ConvertedPicture::Outcome::Unreadable, problem);
        const std::size_t bytes = conversionBytes(header, request_.screen);
        // conversionBytes() estimates the need from the header. A 4000 x 3000 JPEG for a 1920 x
        // 1080 screen is decoded at 2000 x 1500 and fitted to 1437 x 1078, which comes to about 39
        // MiB of the default 192. The same amount has to be released afterwards, or later jobs
        // would find less.
        budget_.acquire(bytes);
        ConvertedPicture result = convertPicture(qt(path), header, qt(partName(place)), request_.screen);
        budget_.release(bytes);
        return result;
    }

    // Numbers only the tunes that pass, so if the second of three is broken, the third becomes
    // tune 2.
    int writeTunes(const std::vector<std::string>& tunes)
    {
        int written = 0;
        for (const std::string& tune : tunes) {
            stopIfInterrupted();
            std::string problem;
            const std::optional<std::string> bytes = readRegularFile(tune, kLargestCopy + 1, &problem);
            if (!bytes) {
                skip(tune, problem);
                continue;
            }
            const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
            const MidiFileInfo midi = checkMidiFile({data, bytes->size()});
            if (bytes->size() > kLargestCopy) {
                skip(tune, "too large for a tune");
            } else if (midi.verdict == MidiFileInfo::Verdict::NotMidi) {
                skip(tune, "not a MIDI file (" + midi.problem + ")");
            } else if (midi.verdict == MidiFileInfo::Verdict::Broken) {
                skip(tune, "a broken MIDI file: " + midi.problem);
            } else if (midi.verdict == MidiFileInfo::Verdict::Unplayable) {
                skip(tune, "a MIDI file the show cannot play: " + midi.problem);
            } else {
                write(request_.name + std::to_string(++written) + ".mid", *bytes);
            }
        }
        return written;
    }

    // NewOnly makes open() fail when the name is taken, so no file of the package overwrites
    // another. flush() brings out errors that buffering would hold back. The message names the
    // target, not the staging folder.
    void write(const std::string& name, const std::string& bytes)
    {
        QFile file(qt(fileName(name)));
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                             && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError)
            throw Failure{"cannot write " + target_ + kPathSeparator + name + ": " + file.errorString().toStdString()};
    }

    void skip(const std::string& path, const std::string& reason)
    {
        ++made_.skipped;
        surroundings_.report("skipped " + path + ": " + reason);
    }

    bool interrupted() const { return surroundings_.interrupted(); }

    void stopIfInterrupted()
    {
        if (interrupted())
            throw Failure{"interrupted"};
    }

    std::string fileName(const std::string& name) const { return staging_->path() + kPathSeparator + name; }
    // Pictures that decode get their numbers only once all are done.
    std::string partName(std::size_t index) const { return fileName("part-" + std::to_string(index)); }

    const MakeRequest& request_;
    const MakeSurroundings& surroundings_;
    std::string target_;
    StagingFolder* staging_ = nullptr;
    MemoryBudget budget_;
    // Indexed like the sorted picture sources; choosePlaces() fills it before the conversion
    // threads read it.
    std::vector<PictureHeader> headers_;  // of every picture candidate
    MadePackage made_;
};

}  // namespace

MadePackage makePackage(const MakeRequest& request, const MakeSurroundings& surroundings)
{
    return Maker(request, surroundings).run();
}

}  // namespace tavorine
