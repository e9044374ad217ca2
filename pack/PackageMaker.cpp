#include "pack/PackageMaker.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "pack/MemoryBudget.h"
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
    const bool plain = suffix.size() > 1 && std::isalpha(static_cast<unsigned char>(suffix[1]))
                       && std::all_of(suffix.begin() + 1, suffix.end(),
                                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    return plain && suffix != ".tvr" && suffix != ".mid" ? "icon" + suffix : "icon";
}

struct Failure {
    std::string error;
};

class Maker {
public:
    Maker(const MakeRequest& request, const MakeSurroundings& surroundings)
        : request_(request), surroundings_(surroundings),
          target_((fs::path(request.outputFolder) / request.name).lexically_normal().string())
    {
        made_.package = target_;
    }

    MadePackage run()
    {
        try {
            make();
        } catch (const Failure& failure) {
            made_.outcome = interrupted() ? MadePackage::Outcome::Interrupted : MadePackage::Outcome::Failed;
            made_.error = failure.error;
        }
        return made_;
    }

private:
    void make()
    {
        checkInfoFields();
        checkTarget();
        SourceFiles sources = collectSources(request_.sources, request_.recursive, target_);
        for (const std::string& note : sources.notes)
            surroundings_.report(note);
        for (const SkippedSource& skipped : sources.skipped)
            skip(skipped.path, skipped.reason);
        failIfStrictAndSkipped();
        if (sources.pictures.empty())
            throw Failure{"no pictures among the sources"};
        for (const auto& [list, what] : {std::pair(&sources.pictures, "pictures"), std::pair(&sources.tunes, "tunes")}) {
            if (list->size() > std::size_t(kMaxCount))
                throw Failure{std::to_string(list->size()) + " " + what + ": a show holds at most "
                              + std::to_string(kMaxCount) + "; choose fewer"};
        }
        orderPictures(sources.pictures, request_.order);

        std::string problem;
        std::optional<StagingFolder> staging = StagingFolder::create(target_, &problem);
        if (!staging)
            throw Failure{problem};
        staging_ = &*staging;
        ShowInfoFields info = request_.info;
        info.icon = copyIcon();
        info.pictureCount = writePictures(sources.pictures);
        made_.tunes = writeTunes(sources.tunes);
        write(fileName(request_.name + ".tvr"), *encodeShowInfo(info));
        failIfStrictAndSkipped();
        stopIfInterrupted();
        if (!staging->commit(request_.force, &problem))
            throw Failure{problem};
        made_.outcome = MadePackage::Outcome::Made;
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
        if (!fs::exists(fs::symlink_status(target_, error)))
            return;
        if (!request_.force)
            throw Failure{target_ + " exists already; --force replaces it"};
        const fs::path above = fs::path(target_).parent_path();
        const std::string parent = above.empty() ? "." : above.string();
        const bool isPackage = fs::is_directory(fs::symlink_status(target_, error))
                               && (fs::exists(ShowInfo::pathFor(parent, request_.name), error)
                                   || fs::exists(picturePath(parent, request_.name, 1), error));
        if (!isPackage)
            throw Failure{target_ + " is not a show package; --force replaces only a show package"};
        for (const std::string& source : request_.sources) {
            if (liesWithin(source, target_))
                throw Failure{source + " lies in " + target_ + ", which --force would replace"};
        }
    }

    std::string copyIcon()
    {
        if (request_.iconSource.empty())
            return {};
        const std::string& source = request_.iconSource;
        std::string problem;
        const std::optional<std::string> bytes = readRegularFile(source, kLargestCopy + 1, &problem);
        if (!bytes) {
            skip(source, problem);
            return {};
        }
        const LoadedPicture loaded = loadPicture(qt(source), request_.screen);
        if (loaded.image.isNull() || bytes->size() > kLargestCopy) {
            skip(source, loaded.image.isNull() ? "not a picture this program reads (" + loaded.reason.toStdString() + ")"
                                               : "too large for an icon");
            return {};
        }
        const std::string name = iconFileName(source);
        write(fileName(name), *bytes);
        return name;
    }

    int writePictures(const std::vector<std::string>& pictures)
    {
        std::vector<ConvertedPicture> results(pictures.size());
        MemoryBudget budget(surroundings_.memoryBudget);
        std::atomic<bool> writeFailed{false};
        const auto job = [&](std::size_t i) {
            std::string problem;
            if (!RegularFile::open(pictures[i], &problem)) {
                results[i] = ConvertedPicture::failure(ConvertedPicture::Outcome::Unreadable, problem);
                return;
            }
            const QString source = qt(pictures[i]);
            const PictureHeader header = readPictureHeader(source);
            const std::size_t bytes = conversionBytes(header, request_.screen);
            budget.acquire(bytes);
            results[i] = convertPicture(source, header, qt(partName(i)), request_.screen);
            budget.release(bytes);
            if (results[i].outcome == ConvertedPicture::Outcome::WriteFailed)
                writeFailed = true;
        };
        const std::size_t total = pictures.size();
        runJobs(total, surroundings_.threads, job, [&] { return writeFailed || interrupted(); },
                [&](std::size_t done) { surroundings_.progress(done, total); });
        stopIfInterrupted();

        int written = 0;
        for (std::size_t i = 0; i < total; ++i) {
            const ConvertedPicture& result = results[i];
            if (result.outcome == ConvertedPicture::Outcome::WriteFailed)
                throw Failure{result.problem};
            if (result.outcome == ConvertedPicture::Outcome::Unreadable) {
                skip(pictures[i], result.problem);
                continue;
            }
            std::error_code error;
            fs::rename(partName(i), fileName(request_.name + "." + std::to_string(++written)), error);
            if (error)
                throw Failure{"cannot rename " + partName(i) + ": " + error.message()};
        }
        if (written == 0)
            throw Failure{"none of the pictures could be read"};
        made_.pictures = written;
        return written;
    }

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
                write(fileName(request_.name + std::to_string(++written) + ".mid"), *bytes);
            }
        }
        return written;
    }

    void write(const std::string& path, const std::string& bytes)
    {
        QFile file(qt(path));
        const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
                             && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError)
            throw Failure{"cannot write " + path + ": " + file.errorString().toStdString()};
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
    MadePackage made_;
};

}  // namespace

MadePackage makePackage(const MakeRequest& request, const MakeSurroundings& surroundings)
{
    return Maker(request, surroundings).run();
}

}  // namespace tavorine
