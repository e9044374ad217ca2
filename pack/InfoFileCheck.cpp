/*
 * Reads a package's information file and gathers findings on its length, icon, speed code and
 * picture count. A file that cannot be read ends the check with a single finding; otherwise each
 * check runs on the lines that exist, so one problem does not hide the next. The findings gather
 * in one InfoFileChecker, made for a single run and emptied by it.
 */
#include "pack/InfoFileCheck.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "pack/InfoLineNames.h"
#include "package/RegularFile.h"
#include "package/ShowInfo.h"
#include "pictures/DecoderMessages.h"
#include "pictures/PictureLoader.h"
#include "pictures/ShowIcon.h"

namespace tavorine {

namespace {

class InfoFileChecker {
public:
    InfoFileChecker(const PackageLocation& package, int pictureCount, QSize screen)
        : package_(package), pictureCount_(pictureCount), screen_(screen), file_(package.name + ".tvr")
    {
    }

    std::vector<Finding> run(std::string& iconEntry)
    {
        const std::string path = ShowInfo::pathFor(package_.showsFolder, package_.name);
        std::string problem;
        const std::optional<std::string> bytes = readRegularFile(path, ShowInfo::kReadLimit, &problem);
        if (!bytes) {
            // symlink_status does not follow links, so a link to nowhere counts as there and is
            // reported as unreadable, not as missing.
            std::error_code error;
            if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
                addError("info-missing", "missing: the options dialog shows nothing about the show, and keeps the speed of the show picked before it");
            else
                addError("info-unreadable", "cannot be read: " + problem);
            // A member is not moved by a plain return; without std::move the list would be copied.
            return std::move(findings_);
        }
        const ShowInfo info = ShowInfo::parse(*bytes);
        // Lines are numbered from 1, and the count stops at the first one that is absent.
        int lines = 0;
        while (lines < ShowInfo::kUsedLines && info.line(lines + 1))
            ++lines;
        if (lines < ShowInfo::kUsedLines) {
            std::string missing;
            // With 8 lines present, n runs over 9 and 10 and the message lists "speed code,
            // picture count". The names are indexed from 0, hence n - 1.
            for (int n = lines + 1; n <= ShowInfo::kUsedLines; ++n)
                missing += std::string(missing.empty() ? "" : ", ") + kInfoLineNames[n - 1];
            addError("info-short", "has " + std::to_string(lines) + " of its 10 lines; missing: " + missing);
        }
        if (const auto icon = info.line(8); icon && !icon->empty())
            checkIcon(*icon, iconEntry);
        // Exactly one character is accepted, so "12", " 3" and an empty line all get the warning.
        if (const auto speed = info.line(9); speed && !(speed->size() == 1 && (*speed)[0] >= '2' && (*speed)[0] <= '5'))
            addWarning("speed-code", "line 9, the speed code \"" + *speed + "\", is not 2 to 5: the show runs at its slowest");
        // Compared as text, not as a number: for 7 pictures "7" passes, while "07" or "7 " is an
        // error.
        if (const auto count = info.line(10); count && *count != std::to_string(pictureCount_))
            addError("picture-count", "line 10 says \"" + *count + "\" pictures, but the show counts "
                                        + std::to_string(pictureCount_));
        return std::move(findings_);
    }

private:
    void checkIcon(const std::string& line8, std::string& iconEntry)
    {
        const QString folder = QString::fromStdString(package_.folder());
        const ShowIconFile icon = findShowIcon(folder, QString::fromStdString(line8));
        const std::string named = "line 8 names the icon \"" + line8 + "\", which ";
        if (icon.problem == ShowIconFile::Problem::Missing) {
            addError("icon-missing", named + "is not there");
            return;
        }
        if (icon.problem == ShowIconFile::Problem::Outside) {
            addError("icon-outside", named + "lies outside the package");
            return;
        }
        // Joined to the folder as written, so a leading separator only doubles the one before it.
        QString relative = QDir::cleanPath(QString::fromStdString(line8));
        while (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        // The first part of the cleaned path: "art/icon.png" gives "art", and "./art/../icon.png"
        // gives "icon.png". It is set before the file is opened, so an icon that is unreadable or
        // no picture still has its entry reported to the caller; a missing or outside one does
        // not.
        iconEntry = relative.section(QLatin1Char('/'), 0, 0).toStdString();
        std::string problem;
        // Opened here first so that a file that cannot be opened gets its own finding, apart from
        // one that opens but does not decode.
        if (!RegularFile::open(icon.path.toStdString(), &problem)) {
            addError("icon-unreadable", named + "cannot be opened: " + problem);
            return;
        }
        // Its reader's messages name no file; the finding below does.
        const DecoderMessages quiet;
        const LoadedPicture loaded = loadPicture(icon.path, screen_);
        if (loaded.image.isNull())
            addError("icon-not-picture", named + "is not a picture (" + loaded.reason.toStdString() + ")");
    }

    void addError(const char* kind, std::string message)
    {
        findings_.push_back({Finding::Severity::Error, kind, file_, std::move(message)});
    }

    void addWarning(const char* kind, std::string message)
    {
        findings_.push_back({Finding::Severity::Warning, kind, file_, std::move(message)});
    }

    // A reference, so the location must outlive the checker; checkInfoFile keeps to this by using
    // the checker within one expression.
    const PackageLocation& package_;
    int pictureCount_;
    QSize screen_;
    std::string file_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> checkInfoFile(const PackageLocation& package, int pictureCount, QSize screen,
                                   std::string& iconEntry)
{
    return InfoFileChecker(package, pictureCount, screen).run(iconEntry);
}

}  // namespace tavorine
